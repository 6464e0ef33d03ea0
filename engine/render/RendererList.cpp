#include "engine/render/RendererList.h"

#include <algorithm>

namespace engine {

void RendererList::Remove(MeshRenderer& renderer) {
    // Order is kept: it decides which of two equally far transparent objects draws first.
    const auto it = std::find(_renderers.begin(), _renderers.end(), &renderer);
    if (it != _renderers.end()) {
        _renderers.erase(it);
    }
}

}  // namespace engine
