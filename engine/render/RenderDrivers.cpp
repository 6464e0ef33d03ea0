#include "engine/render/RenderDrivers.h"

#include <stdexcept>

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
    std::string valid;
    for (const std::string& known : Names()) {
        valid += (valid.empty() ? "" : ", ") + known;
    }
    throw std::invalid_argument("unknown render driver \"" + std::string(name) +
                                "\" (valid: " + valid + ")");
}

}  // namespace engine
