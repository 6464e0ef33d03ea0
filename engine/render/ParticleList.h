#pragma once

#include <vector>

namespace engine {

class ParticleEmitter;

// The particle emitters of one world that are active and enabled, in the order they became so:
// what a frame draws particles of, without searching the scene.
class ParticleList {
public:
    void Add(ParticleEmitter& emitter) { _emitters.push_back(&emitter); }
    void Remove(ParticleEmitter& emitter);
    const std::vector<ParticleEmitter*>& emitters() const { return _emitters; }

private:
    std::vector<ParticleEmitter*> _emitters;
};

}  // namespace engine
