#include "engine/render/RenderServer.h"

namespace engine {

void RenderServer::OnRender(World& /*world*/) {
    _inFrame = true;
    try {
        BeginFrame();
        EndFrame();
    } catch (...) {
        _inFrame = false;
        throw;
    }
    _inFrame = false;
    ++_framesDrawn;
}

}  // namespace engine
