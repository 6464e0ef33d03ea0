#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// A beat that repeats for ever: rest scaleDelay seconds, grow to scaleSize and back to 1 over
// scaleTime seconds. The whole beat follows `easing`.
class UiEffectPulse : public engine::Component {
public:
    float scaleSize = 1.1F;
    float scaleTime = 1.0F;
    float scaleDelay = 0.0F;
    engine::Ease easing = engine::Ease::Linear;

    const engine::Sequence& sequence() const { return _sequence; }

    void OnStart() override;
    void OnDestroy() override { _sequence.Kill(); }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Sequence _sequence;
};

// A full turn about the forward axis every loopTime seconds, after a rest of loopDelay
// seconds, for ever. The turn follows `easing`.
class UiEffectRotate : public engine::Component {
public:
    float loopTime = 1.0F;
    float loopDelay = 0.0F;
    engine::Ease easing = engine::Ease::Linear;

    const engine::Sequence& sequence() const { return _sequence; }

    void OnStart() override;
    void OnDestroy() override { _sequence.Kill(); }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Sequence _sequence;
};

}  // namespace game
