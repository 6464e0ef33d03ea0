/*
 * Turns a driver name, matched exactly, into a new render server that the caller owns.
 */
#include "engine/render/RenderDrivers.h"

#include "engine/core/UnknownDriver.h"
#include "engine/render/NullRenderServer.h"

namespace engine {

std::vector<std::string> RenderDrivers::Names() {
    return {std::string(kGl), std::string(kNull)};
}

std::unique_ptr<RenderServer> RenderDrivers::Create(std::string_view name,
                                                    const GlWindowSettings& window) {
    if (name == kNull) {
        return std::make_unique<NullRenderServer>();
    }
    if (name == kGl) {
        return std::make_unique<GlRenderServer>(window);
    }
    // An empty name ends up here too; Names() goes into the error, so it must list each back end
    // handled above.
    throw UnknownDriver("render", name, Names());
}

}  // namespace engine
