#include "game/ui/UiEffects.h"

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenServer.h"

namespace game {

void UiEffectPulse::Describe(engine::TypeBuilder& t) {
    t.Field("scaleSize", &UiEffectPulse::scaleSize)
        .Field("scaleTime", &UiEffectPulse::scaleTime)
        .Field("scaleDelay", &UiEffectPulse::scaleDelay)
        .Field("easing", &UiEffectPulse::easing);
}

// The steps are linear so that `easing`, on the sequence, alone shapes the beat (a tween's
// own default easing would bend it a second time).
void UiEffectPulse::OnStart() {
    engine::Transform& t = transform();
    _sequence = engine::TweenServer::Of(world()).CreateSequence();
    _sequence.AppendInterval(scaleDelay)
        .Append(engine::tweens::Scale(t, scaleSize, scaleTime * 0.5F).SetEase(engine::Ease::Linear))
        .Append(engine::tweens::Scale(t, 1.0F, scaleTime * 0.5F).SetEase(engine::Ease::Linear));
    _sequence.SetEase(easing).SetLoops(-1).SetAutoKill(false).SetLink(gameObject());
    _sequence.Play();
}

void UiEffectRotate::Describe(engine::TypeBuilder& t) {
    t.Field("loopTime", &UiEffectRotate::loopTime)
        .Field("loopDelay", &UiEffectRotate::loopDelay)
        .Field("easing", &UiEffectRotate::easing);
}

void UiEffectRotate::OnStart() {
    engine::Transform& t = transform();
    // A turn of 360 degrees on top of the starting orientation: the full revolution, not the
    // shortest way to the same orientation (which would be no turn at all).
    _sequence = engine::TweenServer::Of(world()).CreateSequence();
    engine::Tween turn = engine::tweens::LocalRotate(t, {0.0F, 0.0F, 360.0F}, loopTime,
                                                     engine::RotateMode::LocalAxisAdd);
    turn.SetEase(engine::Ease::Linear);
    _sequence.AppendInterval(loopDelay).Append(turn);
    _sequence.SetEase(easing).SetLoops(-1).SetAutoKill(false).SetLink(gameObject());
    _sequence.Play();
}

}  // namespace game
