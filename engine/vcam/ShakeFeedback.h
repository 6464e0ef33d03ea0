#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

class TypeBuilder;

// A camera-shake feedback: Play() starts an impulse that jitters every CameraBrain's camera
// and dies away to rest over duration seconds (its strength falls with the square of the
// time left). The jitter is smooth noise drawn from a generator of its own, seeded by seed
// at the first Play (and again when seed changes), so a shake never disturbs the gameplay generator
// and the same seed shakes the same way every run.
class ShakeFeedback : public Component {
public:
    float duration = 0.3F;
    float amplitude = 0.2F;          // position, in world units along the camera's axes
    float rotationAmplitude = 1.0F;  // degrees
    float frequency = 20.0F;         // noise keys per second
    uint32_t seed = 1;
    bool ignoreTimeScale = true;

    static void Describe(TypeBuilder& t);

    // Starts (or restarts) the impulse at full strength.
    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }

    // This frame's offsets: 0 at rest.
    Vec3 PositionOffset() const { return _position; }
    Vec3 RotationOffset() const { return _rotation; }  // Euler degrees

    // Moves the shake on by dt seconds (what OnUpdate does with the frame's delta).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    Vec3 DrawKey();
    void Sample();

    Random _random;
    bool _seeded = false;
    uint32_t _seededWith = 0;
    bool _playing = false;
    float _elapsed = 0.0F;
    float _phase = 0.0F;  // 0..1 between the two keys
    Vec3 _keys[2][2]{};   // [previous, next][position, rotation], in -1..1
    Vec3 _position{0.0F};
    Vec3 _rotation{0.0F};
};

}  // namespace engine
