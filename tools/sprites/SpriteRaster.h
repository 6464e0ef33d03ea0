#pragma once

#include <filesystem>
#include <stdexcept>

namespace tools {

// An SVG that cannot become a sprite; the message names the file and what is wrong with it.
class SpriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What sits beside a sprite's SVG in "<name>.sprite.json": the size to rasterise at (default:
// the SVG's own size) and the 9-slice border in pixels of that size, as left, bottom, right,
// top (default: none).
struct SpriteMeta {
    int width = 0;
    int height = 0;
    int border[4] = {0, 0, 0, 0};
};

// The metadata file of an SVG: "<folder>/<stem>.sprite.json".
std::filesystem::path MetaFileOf(const std::filesystem::path& svg);

// Reads the SVG's metadata file when there is one. Throws SpriteError for one that is not
// JSON, has unknown keys or a border that does not fit the size.
SpriteMeta ReadSpriteMeta(const std::filesystem::path& svg);

// Rasterises svg (librsvg over cairo) into a PNG at png and writes the metadata the game reads
// beside it ("<png stem>.sprite.json": size and border). Throws SpriteError; on error neither
// file is left half written.
void RasteriseSprite(const std::filesystem::path& svg, const std::filesystem::path& png);

}  // namespace tools
