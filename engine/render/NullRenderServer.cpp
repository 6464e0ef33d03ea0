/*
 * Answers a screenshot request by throwing a RenderError that names the target path, writing no
 * file.
 */
#include "engine/render/NullRenderServer.h"

namespace engine {

void NullRenderServer::Screenshot(const std::filesystem::path& path) {
    throw RenderError("Cannot take a screenshot into " + path.string() +
                      ": the null render driver draws no pixels (use --render-driver gl)");
}

}  // namespace engine
