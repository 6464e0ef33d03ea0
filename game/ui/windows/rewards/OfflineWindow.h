#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/ui/Window.h"
#include "game/ui/windows/rewards/BaseRewardSection.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The coins earned while away ("UI/Windows/OfflineWindow"), opened with the amount. Skip
// banks the amount once; a paid multiplier advertisement banks it times the button's power.
// Either way the coins fly into the counter and the window closes.
class OfflineWindow final : public ParameterWindow<int32_t> {
public:
    bool NeedShowBackground() const override { return true; }
    static constexpr const char* kCurrency = "gold";
    static constexpr const char* kItemType = "offline";

    void OnInit() override;
    void OnShow(const int32_t& amount) override;

    // Throws std::out_of_range naming "result" for a value outside EnumRewardResult.
    void OnRewardResult(EnumRewardResult result);
    void AddCoins(int32_t multiplier);

    int32_t BonusAmount() const { return _bonusAmount; }
    TimerRewardButtonsSection* RewardButtons() const { return _rewardButtons.get(); }
    bool IsClosing() const { return static_cast<bool>(_closing); }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Routine Closing();
    void StartClosing();

    engine::Ref<TimerRewardButtonsSection> _rewardButtons;
    engine::Ref<engine::Text> _coinsEarn;
    int32_t _bonusAmount = 0;
    engine::RoutineHandle _closing;
};

}  // namespace game
