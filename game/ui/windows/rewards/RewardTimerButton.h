#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "game/ui/windows/rewards/RewardButton.h"

namespace game {

// A reward button with a multiplier that counts down: once the advertisement is loaded the
// label reads x_maximumPower and drops by one per second-long fill of the timer until it
// rests at _minimumPower. The owner reads Power when the advertisement pays.
class RewardTimerButton final : public RewardButton {
public:
    static constexpr float kFirstWait = 0.33F;
    static constexpr float kFillSeconds = 1.0F;

    int32_t Power = 5;

    void Init() override;
    void Begin() override;
    void OnRewardLoaded() override;
    void OnDisable() override { StopAllRoutines(); }

    int32_t MinimumPower() const { return _minimumPower; }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Routine Countdown();
    void ShowPower(const engine::Color& colour);

    engine::Ref<engine::Image> _timer;
    engine::Ref<engine::Text> _power;
    int32_t _maximumPower = 5;
    int32_t _minimumPower = 2;
    engine::Color _timerLoadColour{1.0F, 0.85F, 0.2F, 1.0F};
    engine::Color _textColour{1.0F};
};

}  // namespace game
