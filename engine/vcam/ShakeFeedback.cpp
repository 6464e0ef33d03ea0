/*
 * Turns random keys into fading position and rotation offsets, which a brain adds to its camera
 * pose while the shake plays. Enabling enters the shake in the world's registry, where the brain
 * looks for it. Play draws the first keys, then each update moves the clock and the phase on and
 * samples again, until the duration is used up or the component is disabled.
 */
#include "engine/vcam/ShakeFeedback.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/vcam/VcamRegistry.h"

namespace engine {

void ShakeFeedback::Describe(TypeBuilder& t) {
    t.Field("duration", &ShakeFeedback::duration)
        .Field("amplitude", &ShakeFeedback::amplitude)
        .Field("rotationAmplitude", &ShakeFeedback::rotationAmplitude)
        .Field("frequency", &ShakeFeedback::frequency)
        .Field("seed", &ShakeFeedback::seed)
        .Field("ignoreTimeScale", &ShakeFeedback::ignoreTimeScale);
}

void ShakeFeedback::OnEnable() {
    VcamRegistry::Add(VcamRegistry::Of(world()).shakes, this);
}

void ShakeFeedback::OnDisable() {
    VcamRegistry::Remove(VcamRegistry::Of(world()).shakes, this);
    Stop();
}

void ShakeFeedback::OnDestroy() {
    VcamRegistry::Remove(VcamRegistry::Of(world()).shakes, this);
}

void ShakeFeedback::OnUpdate() {
    Advance(ignoreTimeScale ? time().unscaledDeltaTime : time().deltaTime);
}

// Separate statements fix the draw order x, y, z, on which a seed's repeatability rests.
Vec3 ShakeFeedback::DrawKey() {
    const float x = _random.Range(-1.0F, 1.0F);
    const float y = _random.Range(-1.0F, 1.0F);
    const float z = _random.Range(-1.0F, 1.0F);
    return {x, y, z};
}

void ShakeFeedback::Play() {
    // Replaying with an unchanged seed draws on from where the generator stands, so successive
    // shakes differ while the whole sequence stays repeatable.
    if (!_seeded || _seededWith != seed) {
        _random.InitState(seed);
        _seeded = true;
        _seededWith = seed;
    }
    _playing = duration > 0.0F;
    _elapsed = 0.0F;
    _phase = 0.0F;
    // From rest: the first stretch moves away from the unshaken pose, not from a jump.
    _keys[0][0] = Vec3{0.0F};
    _keys[0][1] = Vec3{0.0F};
    _keys[1][0] = DrawKey();
    _keys[1][1] = DrawKey();
    Sample();
}

void ShakeFeedback::Stop() {
    _playing = false;
    _position = Vec3{0.0F};
    _rotation = Vec3{0.0F};
}

void ShakeFeedback::Advance(float dt) {
    if (!_playing) {
        return;
    }
    _elapsed += dt;
    if (_elapsed >= duration) {
        Stop();
        return;
    }
    _phase += frequency * dt;
    // A long frame can pass several keys: at frequency 20 a dt of 0.125 adds 2.5, so from phase 0
    // two keys go by and 0.5 remains.
    while (_phase >= 1.0F) {
        _phase -= 1.0F;
        _keys[0][0] = _keys[1][0];
        _keys[0][1] = _keys[1][1];
        _keys[1][0] = DrawKey();
        _keys[1][1] = DrawKey();
    }
    Sample();
}

void ShakeFeedback::Sample() {
    // Halfway through, left is 0.5 and the strength is down to 0.25.
    const float left = 1.0F - _elapsed / duration;
    const float strength = left * left;
    const float s = _phase * _phase * (3.0F - 2.0F * _phase);  // smoothstep between the keys
    _position = glm::mix(_keys[0][0], _keys[1][0], s) * amplitude * strength;
    _rotation = glm::mix(_keys[0][1], _keys[1][1], s) * rotationAmplitude * strength;
}

}  // namespace engine
