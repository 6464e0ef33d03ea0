#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/AtlasImage.h"
#include "engine/render/UiGeometry.h"

namespace engine {

// A sprite as the UI pass draws it: where it lies in the atlas, its size in pixels and its
// 9-slice border in pixels (left, bottom, right, top).
struct Sprite {
    AtlasRegion region;
    Borders border;
};

// Finds the file of a resource path with an extension (".png"); none when there is none.
using ResourceLocator = std::function<std::optional<std::filesystem::path>(std::string_view path,
                                                                           std::string_view ext)>;

// The UI's sprites, loaded by resource path on first use into one RGBA atlas: the PNG at
// "<path>.png" and its border from "<path>.sprite.json" ({"border": [l, b, r, t]}), which the
// sprite build writes beside it. A sprite that is missing or unreadable is reported once and
// then answers none, so the image draws as a plain rectangle of its colour.
class SpriteAtlas {
public:
    explicit SpriteAtlas(ResourceLocator locate);

    const Sprite* Find(std::string_view path);
    const AtlasImage& image() const { return _image; }
    AtlasImage& image() { return _image; }

private:
    std::optional<Sprite> Load(const std::string& path);

    ResourceLocator _locate;
    AtlasImage _image;
    std::map<std::string, std::optional<Sprite>, std::less<>> _sprites;
};

}  // namespace engine
