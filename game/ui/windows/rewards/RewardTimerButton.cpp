/*
 * Counts the multiplier down while the timer image fills. Begin resets Power and hides the timer
 * and label; OnRewardLoaded, reached through the base's RewardRoutine, starts Countdown, which
 * takes one off Power after each full fill. Power is valid to read at each moment between, being
 * the value on the label.
 */
#include "game/ui/windows/rewards/RewardTimerButton.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "game/ui/Tween.h"

namespace game {

void RewardTimerButton::Describe(engine::TypeBuilder& t) {
    RewardButton::Describe(t);
    t.Field("_timer", &RewardTimerButton::_timer)
        .Field("_power", &RewardTimerButton::_power)
        .Field("_maximumPower", &RewardTimerButton::_maximumPower)
        .Field("_minimumPower", &RewardTimerButton::_minimumPower)
        .Field("_timerLoadColour", &RewardTimerButton::_timerLoadColour)
        .Field("Power", &RewardTimerButton::Power);
}

void RewardTimerButton::Init() {
    if (engine::Text* power = _power.get()) {
        // Kept because ShowPower paints the label in the loading colour; Countdown puts this one
        // back at the end.
        _textColour = power->color();
    }
}

void RewardTimerButton::Begin() {
    RewardButton::Begin();
    Power = _maximumPower;
    // Keeps the minimum between 1 and the maximum: with a maximum of 5, a minimum of 8 becomes 5
    // and 0 becomes 1. The inner max is needed because std::clamp requires its upper bound not to
    // lie below the lower.
    _minimumPower = std::clamp(_minimumPower, 1, std::max(1, _maximumPower));
    if (engine::Image* timer = _timer.get()) {
        timer->SetFillAmount(0.0F);
    }
    SetShown(_timer.get(), false);
    SetShown(_power.get(), false);
}

void RewardTimerButton::OnRewardLoaded() {
    StartRoutine(Countdown());
}

void RewardTimerButton::ShowPower(const engine::Color& colour) {
    if (engine::Text* power = _power.get()) {
        power->SetText("x" + std::to_string(Power));
        power->SetColor(colour);
    }
}

engine::Routine RewardTimerButton::Countdown() {
    ShowPower(_timerLoadColour);
    SetShown(_power.get(), true);
    if (engine::Image* timer = _timer.get()) {
        timer->SetFillAmount(0.0F);
        timer->SetColor(_timerLoadColour);
    }
    SetShown(_timer.get(), true);
    co_await engine::Seconds{kFirstWait};
    // From 5 down to 2 this makes three fills, so Power rests at 2 about 3.33 seconds after the
    // start, the first wait included.
    while (_minimumPower < Power) {
        ShowPower(_timerLoadColour);
        const float from = _timer ? _timer->fillAmount() : 0.0F;
        co_await Tween::DoTween(kFillSeconds, [this, from](float t) {
            if (engine::Image* timer = _timer.get()) {
                timer->SetFillAmount(from + (1.0F - from) * t);
            }
        });
        if (engine::Image* timer = _timer.get()) {
            timer->SetFillAmount(0.0F);
        }
        --Power;
    }
    // The loop writes the label before lowering Power, so the resting value first appears here.
    ShowPower(_textColour);
    if (engine::Image* timer = _timer.get()) {
        timer->SetColor(_textColour);
    }
    co_await engine::NextFrame{};
}

}  // namespace game
