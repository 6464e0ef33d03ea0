#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/ui/Window.h"
#include "game/ui/windows/rewards/BaseRewardSection.h"
#include "game/ui/windows/rewards/LevelRewardSection.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The screen after a won race ("UI/Windows/WinWindow"): the earned coins as "+15", the level
// reward's progress where it is switched on, and the multiplier and skip buttons. Closing banks
// the coins and builds the next level. The instance is reused from level to level, so once a
// multiplier was taken (_haveReward) every later win waits for the counter's coin flight.
class WinWindow final : public ParameterlessWindow {
public:
    static constexpr const char* kLevelRewardAlias = "@level_rewards/level_reward";

    void OnInit() override;
    void OnShowed() override;

    // Throws std::out_of_range naming "result" for a value outside EnumRewardResult.
    void OnRewardSectionResult(EnumRewardResult result);
    void SetCoinsCountText(int coinsValue);
    void SyncCoinsCountText();
    void StartClosing();

    bool HaveReward() const { return _haveReward; }
    bool IsClosing() const { return static_cast<bool>(_closing); }
    TimerRewardButtonsSection* RewardButtons() const { return _rewardButtons.get(); }
    LevelRewardSection* LevelReward() const { return _levelReward.get(); }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Routine WaitForLevelReward();
    engine::Routine Closing();
    void BeginRewardButtons();

    engine::Ref<engine::Text> _coinsCountText;
    engine::Ref<LevelRewardSection> _levelReward;
    engine::Ref<TimerRewardButtonsSection> _rewardButtons;
    bool _haveReward = false;
    engine::RoutineHandle _closing;
};

}  // namespace game
