/*
 * Fades a background image between transparent and _maxBackgroundAlpha with two routines that
 * share Toggle. The in-progress flags make a repeated Show or Hide a no-op while that fade runs,
 * and let each cancel the other. _currentProgress, written by Toggle, tells the cancelling side
 * where to start.
 */
#include "game/ui/BackgroundController.h"

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void BackgroundController::Describe(engine::TypeBuilder& t) {
    t.Field("_backgroundImage", &BackgroundController::_backgroundImage)
        .Field("_maxBackgroundAlpha", &BackgroundController::_maxBackgroundAlpha)
        .Field("_showCurve", &BackgroundController::_showCurve)
        .Field("_hideCurve", &BackgroundController::_hideCurve)
        .Field("_showTime", &BackgroundController::_showTime)
        .Field("_hideTime", &BackgroundController::_hideTime);
}

void BackgroundController::SetAlpha(engine::Image& image, float alpha) {
    engine::Color c = image.color();
    c.a = alpha;
    image.SetColor(c);
}

void BackgroundController::Init() {
    SetAlpha(*_backgroundImage, 0.0F);
    _backgroundImage->SetEnabled(false);
}

void BackgroundController::Show() {
    if (_showInProgress) {
        return;
    }
    float start = 0.0F;
    if (_hideInProgress) {
        StopRoutine(_hideHandle);
        _hideInProgress = false;
        // Hiding stopped at progress 0.25 has alpha 0.75 of the maximum with a linear curve;
        // showing from 1 - 0.25 = 0.75 starts at that same alpha.
        start = 1.0F - _currentProgress;
    }
    _showHandle = StartRoutine(ShowRoutine(start));
}

void BackgroundController::Hide() {
    if (_hideInProgress) {
        return;
    }
    float start = 0.0F;
    if (_showInProgress) {
        StopRoutine(_showHandle);
        // The stopped routine does not reach its own reset, so the flag is cleared here; left set,
        // it would block the next Show.
        _showInProgress = false;
        start = 1.0F - _currentProgress;
    }
    _hideHandle = StartRoutine(HideRoutine(start));
}

engine::Routine BackgroundController::ShowRoutine(float start) {
    _showInProgress = true;
    _backgroundImage->SetEnabled(true);
    co_await Toggle(start, _showCurve, _showTime, 0.0F, _maxBackgroundAlpha);
    _showInProgress = false;
}

engine::Routine BackgroundController::HideRoutine(float start) {
    _hideInProgress = true;
    co_await Toggle(start, _hideCurve, _hideTime, _maxBackgroundAlpha, 0.0F);
    _backgroundImage->SetEnabled(false);
    _hideInProgress = false;
}

engine::Routine BackgroundController::Toggle(float startProgress,
                                             const engine::AnimationCurve& curve, float toggleTime,
                                             float startValue, float endValue) {
    _currentProgress = startProgress;
    float t = startProgress * toggleTime;
    // A zero toggleTime, or a start of 1, skips the loop and with it the division. With toggleTime
    // 0.2 and frames of 0.08, progress runs 0, 0.4, 0.8 and then the loop ends.
    while (t < toggleTime) {
        _currentProgress = t / toggleTime;
        SetAlpha(*_backgroundImage,
                 startValue + (endValue - startValue) * curve.Evaluate(t / toggleTime));
        t += time().deltaTime;
        co_await engine::NextFrame{};
    }
    // The loop stops short of progress 1, so the exact end value is set here.
    SetAlpha(*_backgroundImage, endValue);
}

}  // namespace game
