#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// Fades the dimming background in and out by its image's alpha. A fade that interrupts the
// opposite one starts from the mirror of its progress, so the alpha carries on from where it
// was (with curves of equal shape).
class BackgroundController : public engine::Component {
public:
    void Init();
    void Show();
    void Hide();
    // Sets the colour's alpha, keeping red, green and blue.
    static void SetAlpha(engine::Image& image, float alpha);

    float currentProgress() const { return _currentProgress; }
    bool showInProgress() const { return _showInProgress; }
    bool hideInProgress() const { return _hideInProgress; }
    float maxBackgroundAlpha() const { return _maxBackgroundAlpha; }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Routine ShowRoutine(float start);
    engine::Routine HideRoutine(float start);
    engine::Routine Toggle(float startProgress, const engine::AnimationCurve& curve,
                           float toggleTime, float startValue, float endValue);

    engine::Ref<engine::Image> _backgroundImage;
    float _maxBackgroundAlpha = 0.787F;
    engine::AnimationCurve _showCurve = engine::AnimationCurve::Linear();
    engine::AnimationCurve _hideCurve = engine::AnimationCurve::Linear();
    float _showTime = 0.2F;
    float _hideTime = 0.2F;
    engine::RoutineHandle _showHandle;
    engine::RoutineHandle _hideHandle;
    bool _showInProgress = false;
    bool _hideInProgress = false;
    float _currentProgress = 0.0F;
};

}  // namespace game
