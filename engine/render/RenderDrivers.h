#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GlRenderServer.h"
#include "engine/render/RenderServer.h"

namespace engine {

// The render back ends by the names the command line picks them with.
class RenderDrivers {
public:
    static constexpr std::string_view kNull = "null";
    static constexpr std::string_view kGl = "gl";

    static std::vector<std::string> Names();
    // The back end called name. Throws std::invalid_argument for a name not in Names() and
    // RenderError when the back end cannot start (the GL one without a display).
    static std::unique_ptr<RenderServer> Create(std::string_view name,
                                                const GlWindowSettings& window = {});
};

}  // namespace engine
