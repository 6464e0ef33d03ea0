#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/economy/DailyReward.h"
#include "game/ui/Window.h"
#include "game/ui/windows/rewards/BaseRewardSection.h"
#include "game/ui/windows/rewards/DailyRewardView.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

// The daily calendar ("UI/Windows/DailyWindow"): three rows of day slots, days before today
// marked earned, today's gift highlighted, and a multiplier button beside the skip button.
// Skip takes today's gift once and closes; a paid advertisement takes it multiplied by the
// button's power (where the day allows it) and leaves the window open.
class DailyWindow final : public ParameterWindow<DailyReward*> {
public:
    bool NeedShowBackground() const override { return true; }
    void OnInit() override;
    void OnShow(DailyReward* const& dailyReward) override;

    // Throws std::out_of_range naming "result" for a value outside EnumRewardResult.
    void OnRewardResult(EnumRewardResult result);

    DailyRewardView* TodayReward() const { return _todayReward.get(); }
    TimerRewardButtonsSection* RewardSection() const { return _rewardSection.get(); }
    int32_t PowerAmount() const { return _powerAmount; }
    bool IsClosing() const { return static_cast<bool>(_closing); }

    static void Describe(engine::TypeBuilder& t);

private:
    void FillGrid();
    void FillRow(engine::GameObject* row, int32_t firstDay);
    void TakeReward();
    engine::Routine Closing();

    engine::Ref<TimerRewardButtonsSection> _rewardSection;
    engine::Ref<DailyRewardView> _dayTemplate;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::GameObject> _row1;
    engine::Ref<engine::GameObject> _row2;
    engine::Ref<engine::GameObject> _row3;
    DailyReward* _dailyReward = nullptr;
    engine::Ref<DailyRewardView> _todayReward;
    bool _isCoinsReward = false;
    bool _canPowerAmount = false;
    int32_t _powerAmount = 1;
    engine::RoutineHandle _closing;
};

}  // namespace game
