#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/AtlasImage.h"

struct _TTF_Font;

namespace engine {

// One glyph of one font at one size, as the atlas holds it. Offsets place the bitmap against
// the pen: left is from the pen to the bitmap's left edge, top from the baseline up to its top
// edge; advance moves the pen. A glyph that draws nothing (a space) has an empty region.
struct Glyph {
    AtlasRegion region;
    int left = 0;
    int top = 0;
    int advance = 0;
};

// A font file opened at one pixel size.
class FontFace {
public:
    FontFace(_TTF_Font* font, uint16_t id);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    uint16_t id() const { return _id; }
    int ascent() const { return _ascent; }
    int descent() const { return _descent; }  // negative: below the baseline
    int lineSkip() const { return _lineSkip; }
    // Extra space between two characters; 0 when the font has no kerning for the pair.
    int Kerning(uint32_t previous, uint32_t next) const;
    _TTF_Font* font() const { return _font; }

private:
    _TTF_Font* _font;
    uint16_t _id;
    int _ascent = 0;
    int _descent = 0;
    int _lineSkip = 0;
};

// Text glyphs rendered by SDL2_ttf (FreeType) once per font, size and character into one
// coverage (alpha) atlas. The default font is DejaVu Sans from the resources ("Fonts/DejaVuSans")
// or the system's copy. A font that cannot be opened is reported once and then falls back to the
// default font.
class GlyphAtlas {
public:
    // fontFile finds a font resource's file (".ttf"); none when there is no such resource.
    using FontLocator = std::function<std::optional<std::filesystem::path>(std::string_view)>;

    explicit GlyphAtlas(FontLocator fontFile);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The face of font (a resource path; empty: the default) at pixelSize; none when not even the
    // default font can be opened.
    FontFace* Face(std::string_view font, int pixelSize);
    // The glyph of character in face, rendered into the atlas on first use; none when it cannot
    // be rendered or the atlas is full.
    const Glyph* Find(FontFace& face, uint32_t character);

    const AtlasImage& image() const { return _image; }
    AtlasImage& image() { return _image; }
    size_t glyphCount() const { return _glyphs.size(); }

    static constexpr std::string_view kDefaultFont = "Fonts/DejaVuSans";

private:
    struct Family {
        std::filesystem::path file;  // empty: cannot be opened
        std::unordered_map<int, std::unique_ptr<FontFace>> sizes;
    };
    Family& FamilyOf(std::string_view font);
    std::optional<Glyph> Render(FontFace& face, uint32_t character);

    FontLocator _fontFile;
    AtlasImage _image;
    std::map<std::string, Family, std::less<>> _families;
    std::unordered_map<uint64_t, std::optional<Glyph>> _glyphs;
    uint16_t _nextFaceId = 0;
    bool _ttfStarted = false;
};

}  // namespace engine
