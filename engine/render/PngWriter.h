#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/RenderServer.h"

namespace engine {

// Writes RGBA pixels whose first row is the bottom one (as OpenGL reads them) as a PNG file
// with the top row first. Throws RenderError when the size does not match or the file cannot
// be written.
void WritePngBottomUp(const std::filesystem::path& path, WindowSize size,
                      const std::vector<uint8_t>& rgba);

}  // namespace engine
