#include "engine/render/ParticleList.h"

#include <algorithm>

namespace engine {

void ParticleList::Remove(ParticleEmitter& emitter) {
    // Order is kept: it breaks ties between emitters equally far from a camera.
    const auto it = std::find(_emitters.begin(), _emitters.end(), &emitter);
    if (it != _emitters.end()) {
        _emitters.erase(it);
    }
}

}  // namespace engine
