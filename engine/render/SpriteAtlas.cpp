/*
 * Loads UI sprites on first request and packs them into one atlas image. Find answers from its map
 * and calls Load only for a path it has not met; Load reads the PNG, then the optional border,
 * reserves a region and writes the pixels with a repeated edge around them. A failed load is
 * stored as an empty entry, so it is neither tried nor logged again.
 */
#include "engine/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <vector>

#include "engine/platform/EngineLog.h"

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma clang diagnostic pop

namespace engine {

namespace {

constexpr int kAtlasWidth = 2048;

// The sprite with its outermost pixels repeated once around it, so that filtering at its edge
// never reads a neighbour's pixels.
std::vector<uint8_t> Extruded(const uint8_t* rgba, int w, int h) {
    const int pw = w + 2;
    const int ph = h + 2;
    std::vector<uint8_t> out(static_cast<size_t>(pw) * ph * 4);
    for (int y = 0; y < ph; ++y) {
        // Clamping makes the outer ring copy the nearest sprite pixel: for a sprite 2 wide, x runs
        // 0 to 3 and reads columns 0, 0, 1, 1.
        const int sy = std::clamp(y - 1, 0, h - 1);
        for (int x = 0; x < pw; ++x) {
            const int sx = std::clamp(x - 1, 0, w - 1);
            const uint8_t* from = rgba + (static_cast<size_t>(sy) * w + sx) * 4;
            std::copy_n(from, 4, out.data() + (static_cast<size_t>(y) * pw + x) * 4);
        }
    }
    return out;
}

// Throws on JSON that does not parse, a missing "border", fewer than four numbers or a border that
// does not fit; Load catches this and keeps the sprite without a border. Opposite sides may meet
// but not overlap: on a sprite 10 wide, left 6 and right 4 pass, 6 and 5 do not.
Borders ReadBorder(const std::filesystem::path& file, int w, int h) {
    std::ifstream in(file);
    const nlohmann::json meta = nlohmann::json::parse(in);
    const auto& b = meta.at("border");
    Borders border{b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(),
                   b.at(3).get<float>()};
    if (border.left < 0 || border.bottom < 0 || border.right < 0 || border.top < 0 ||
        border.left + border.right > static_cast<float>(w) ||
        border.bottom + border.top > static_cast<float>(h)) {
        throw std::runtime_error("the border does not fit the sprite");
    }
    return border;
}

}  // namespace

SpriteAtlas::SpriteAtlas(ResourceLocator locate)
    : _locate(std::move(locate)), _image(kAtlasWidth, 512, 4096, 4) {}

const Sprite* SpriteAtlas::Find(std::string_view path) {
    auto it = _sprites.find(path);
    if (it == _sprites.end()) {
        const std::string key(path);
        it = _sprites.emplace(key, Load(key)).first;
    }
    // Map entries do not move and are not erased here, so the pointer stays valid as long as the
    // atlas lives.
    return it->second ? &*it->second : nullptr;
}

std::optional<Sprite> SpriteAtlas::Load(const std::string& path) {
    // Calling an empty std::function would throw, so an atlas without a locator treats every
    // sprite as not found.
    const auto png = _locate ? _locate(path, ".png") : std::nullopt;
    if (!png) {
        EngineLog::Warning("Sprite " + path + " not found; drawing a plain rectangle");
        return std::nullopt;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, which the
    // four-byte steps in Extruded depend on.
    stbi_uc* rgba = stbi_load(png->c_str(), &w, &h, &channels, 4);
    if (rgba == nullptr) {
        EngineLog::Warning("Sprite " + path + " cannot be read (" + stbi_failure_reason() +
                           "); drawing a plain rectangle");
        return std::nullopt;
    }
    Sprite sprite;
    try {
        if (const auto meta = _locate(path, ".sprite.json")) {
            sprite.border = ReadBorder(*meta, w, h);
        }
    } catch (const std::exception& e) {
        EngineLog::Warning("Sprite " + path + ": its border is ignored: " + e.what());
        sprite.border = {};
    }
    const auto region = _image.Allocate(w, h, 1);
    if (!region) {
        stbi_image_free(rgba);
        EngineLog::Warning("Sprite " + path +
                           " does not fit the sprite atlas; drawing a plain rectangle");
        return std::nullopt;
    }
    const std::vector<uint8_t> padded = Extruded(rgba, w, h);
    stbi_image_free(rgba);
    // The region covers the sprite's own pixels only. The write starts one pixel earlier on both
    // axes and is two larger, to take in the repeated edge.
    _image.Write({region->x - 1, region->y - 1, w + 2, h + 2}, padded.data());
    sprite.region = *region;
    return sprite;
}

}  // namespace engine
