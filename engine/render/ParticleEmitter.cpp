#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleList.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

void ParticleBurst::Describe(TypeBuilder& t) {
    t.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleEmitter::Describe(TypeBuilder& t) {
    t.Field("maxParticles", &ParticleEmitter::maxParticles)
        .Field("playOnEnable", &ParticleEmitter::playOnEnable)
        .Field("looping", &ParticleEmitter::looping)
        .Field("duration", &ParticleEmitter::duration)
        .Field("rateOverTime", &ParticleEmitter::rateOverTime)
        .Field("bursts", &ParticleEmitter::bursts)
        .Field("startLifetime", &ParticleEmitter::startLifetime)
        .Field("startSpeed", &ParticleEmitter::startSpeed)
        .Field("spreadAngle", &ParticleEmitter::spreadAngle)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("startSize", &ParticleEmitter::startSize)
        .Field("endSize", &ParticleEmitter::endSize)
        .Field("startColor", &ParticleEmitter::startColor)
        .Field("endColor", &ParticleEmitter::endColor)
        .Field("seed", &ParticleEmitter::seed)
        .Field("ignoreTimeScale", &ParticleEmitter::ignoreTimeScale);
}

void ParticleEmitter::OnEnable() {
    world().Local<ParticleList>().Add(*this);
    // The pool is taken here, not at the first Play: an effect that waits for its cue must
    // not allocate in the frame it plays.
    EnsurePool();
    if (playOnEnable) {
        Play();
    }
}

void ParticleEmitter::OnDisable() {
    world().Local<ParticleList>().Remove(*this);
}

void ParticleEmitter::OnUpdate() {
    // Most emitters wait for a footfall or a cheer: one asleep costs a frame nothing.
    if (!_playing && _count == 0) {
        return;
    }
    Simulate(ignoreTimeScale ? time().unscaledDeltaTime : time().deltaTime);
}

void ParticleEmitter::EnsurePool() {
    const size_t capacity = static_cast<size_t>(std::max(maxParticles, 0));
    if (_pool.size() != capacity) {
        _pool.resize(capacity);
        _count = std::min(_count, capacity);
    }
    // Seeded on first use, and again whenever the seed is changed, so a seed set after the
    // emitter was added still decides the spread.
    if (!_seeded || _seededWith != seed) {
        _random.InitState(seed);
        _seeded = true;
        _seededWith = seed;
    }
}

void ParticleEmitter::Play() {
    EnsurePool();
    _playing = true;
    _cycleTime = 0.0F;
    _rateCarry = 0.0F;
    // Bursts at time 0 go off at once, not a frame late.
    for (const ParticleBurst& burst : bursts) {
        if (burst.time <= 0.0F) {
            Emit(burst.count);
        }
    }
}

void ParticleEmitter::Stop() {
    _playing = false;
}

void ParticleEmitter::Clear() {
    Stop();
    _count = 0;
}

Vec3 ParticleEmitter::SpreadDirection() {
    // Uniform over the cone's cap: cos of the angle from the axis uniform in [cos a, 1].
    const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0F, 180.0F)));
    const float cosTheta = _random.Range(cosMax, 1.0F);
    const float sinTheta = std::sqrt(std::max(0.0F, 1.0F - cosTheta * cosTheta));
    const float phi = _random.Range(0.0F, glm::two_pi<float>());
    const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    return transform().rotation() * local;
}

int ParticleEmitter::Emit(int count) {
    EnsurePool();
    const Vec3 origin = transform().position();
    int born = 0;
    for (; born < count && _count < _pool.size(); ++born) {
        Particle& p = _pool[_count++];
        p.position = origin;
        p.velocity = SpreadDirection() * startSpeed;
        p.color = startColor;
        p.size = startSize;
        p.age = 0.0F;
        p.lifetime = std::max(startLifetime, 1e-4F);
    }
    return born;
}

void ParticleEmitter::Age(float dt) {
    size_t i = 0;
    while (i < _count) {
        Particle& p = _pool[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = _pool[--_count];  // the last live one takes the dead one's place
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.color = glm::mix(startColor, endColor, t);
        p.size = startSize + (endSize - startSize) * t;
        ++i;
    }
}

void ParticleEmitter::EmitScheduled(float from, float to) {
    for (const ParticleBurst& burst : bursts) {
        if (burst.time > from && burst.time <= to) {
            Emit(burst.count);
        }
    }
    _rateCarry += rateOverTime * (to - from);
    // A hair of slack: a rate times summed frame deltas falls short of a whole count by
    // rounding alone.
    const int due = static_cast<int>(std::floor(_rateCarry + 1e-4F));
    if (due > 0) {
        _rateCarry -= static_cast<float>(due);
        Emit(due);
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0.0F) {
        return;
    }
    EnsurePool();
    Age(dt);
    if (!_playing) {
        return;
    }
    const float cycle = std::max(duration, 1e-3F);
    float left = dt;
    while (left > 0.0F && _playing) {
        const float step = std::min(left, cycle - _cycleTime);
        EmitScheduled(_cycleTime, _cycleTime + step);
        _cycleTime += step;
        left -= step;
        if (_cycleTime >= cycle) {
            if (looping) {
                _cycleTime = 0.0F;
                for (const ParticleBurst& burst : bursts) {
                    if (burst.time <= 0.0F) {
                        Emit(burst.count);
                    }
                }
            } else {
                _playing = false;
            }
        }
    }
}

void RegisterParticleTypes(TypeRegistry& registry) {
    registry.Register<ParticleEmitter>("ParticleEmitter")
        .RegisterStruct<ParticleBurst>("ParticleBurst");
}

}  // namespace engine
