#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

class TypeBuilder;
class TypeRegistry;

// One live particle, in world space.
struct Particle {
    Vec3 position{0.0F};
    Vec3 velocity{0.0F};
    Color color{1.0F};
    float size = 1.0F;
    float age = 0.0F;
    float lifetime = 1.0F;
};

// count particles at once, time seconds into each cycle of the emitter.
struct ParticleBurst {
    float time = 0.0F;
    int count = 10;

    static void Describe(TypeBuilder& t);
};

// A small particle system: streams (rateOverTime per second) and bursts, each particle born at
// the emitter's position heading along its forward within a cone of spreadAngle degrees at
// startSpeed, pulled by gravity, fading from startColor to endColor and growing from
// startSize to endSize over its lifetime. It simulates every frame with or without a GPU, so
// counts and positions are the same headless; a drawer reads Particles(). The pool holds
// maxParticles, taken once when it is enabled: births beyond it are dropped, and a frame
// allocates nothing. Stopped with no particle left, it skips its frames altogether. The
// spread comes from a generator of its own (seed), never the gameplay generator. While active
// and enabled it is on its world's ParticleList, which the renderer draws from.
class ParticleEmitter : public Component {
public:
    int maxParticles = 100;
    bool playOnEnable = true;
    bool looping = true;
    float duration = 1.0F;  // one cycle, in seconds
    float rateOverTime = 10.0F;
    std::vector<ParticleBurst> bursts;
    float startLifetime = 1.0F;
    float startSpeed = 5.0F;
    float spreadAngle = 25.0F;  // the cone's half angle, degrees
    Vec3 gravity{0.0F, -9.81F, 0.0F};
    float startSize = 1.0F;
    float endSize = 1.0F;
    Color startColor{1.0F};
    Color endColor{1.0F, 1.0F, 1.0F, 0.0F};
    uint32_t seed = 1;
    bool ignoreTimeScale = false;

    static void Describe(TypeBuilder& t);

    void Play();
    // No new particles; the living ones play out.
    void Stop();
    // Stop() and every particle gone at once.
    void Clear();
    bool isPlaying() const { return _playing; }
    bool IsAlive() const { return _playing || _count > 0; }

    // Births count particles now (as many as the pool has room for); returns how many.
    int Emit(int count);

    std::span<const Particle> Particles() const { return {_pool.data(), _count}; }
    size_t particleCount() const { return _count; }

    // Moves the system on by dt seconds: what OnUpdate does with the frame's delta.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void EnsurePool();
    void Age(float dt);
    void EmitScheduled(float from, float to);
    Vec3 SpreadDirection();

    std::vector<Particle> _pool;  // the first _count are alive
    size_t _count = 0;
    Random _random;
    bool _seeded = false;
    uint32_t _seededWith = 0;
    bool _playing = false;
    float _cycleTime = 0.0F;
    float _rateCarry = 0.0F;  // the fraction of a stream particle owed from earlier frames
};

// Registers ParticleEmitter and ParticleBurst for templates.
void RegisterParticleTypes(TypeRegistry& registry);

}  // namespace engine
