/*
 * Checks the byte count, copies the rows in reverse order into a second buffer and hands that to
 * stb, turning a failure of either step into a RenderError.
 */
#include "engine/render/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace engine {

void WritePngBottomUp(const std::filesystem::path& path, WindowSize size,
                      const std::vector<uint8_t>& rgba) {
    // Testing the signs first keeps a negative side from becoming a huge size_t in the product; a
    // 2x3 picture must hold exactly 24 bytes.
    if (size.width <= 0 || size.height <= 0 ||
        rgba.size() != static_cast<size_t>(size.width) * size.height * 4) {
        throw RenderError("Cannot write " + path.string() + ": the picture is " +
                          std::to_string(size.width) + "x" + std::to_string(size.height) +
                          " but holds " + std::to_string(rgba.size()) + " bytes");
    }
    const auto stride = static_cast<size_t>(size.width) * 4;
    std::vector<uint8_t> topDown(rgba.size());
    for (size_t row = 0; row < static_cast<size_t>(size.height); ++row) {
        // With three rows, row 0 is read from row 2, row 1 from itself and row 2 from row 0.
        const size_t from = (static_cast<size_t>(size.height) - 1 - row) * stride;
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(from), stride,
                    topDown.begin() + static_cast<std::ptrdiff_t>(row * stride));
    }
    const int ok = stbi_write_png(path.c_str(), size.width, size.height, 4, topDown.data(),
                                  static_cast<int>(stride));
    if (ok == 0) {
        throw RenderError("Cannot write the screenshot " + path.string());
    }
}

}  // namespace engine
