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
struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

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

// A font file opened at one pixel size, three times over: SDL2_ttf gives the line metrics,
// FreeType renders glyphs by index (SDL2_ttf only renders by character, which cannot draw what a
// shaper chose: ligatures, contextual forms, marks) and HarfBuzz, scaled to the same size in
// 26.6 fixed point, shapes text into those glyph indices. The face owns all three.
class FontFace {
public:
    FontFace(_TTF_Font* font, FT_FaceRec_* outlines, hb_font_t* shaper, uint16_t id);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    uint16_t id() const { return _id; }
    int ascent() const { return _ascent; }
    int descent() const { return _descent; }  // negative: below the baseline
    int lineSkip() const { return _lineSkip; }
    _TTF_Font* font() const { return _font; }
    FT_FaceRec_* outlines() const { return _outlines; }
    hb_font_t* shaper() const { return _shaper; }
    // The font's glyph for character; 0 (the font's .notdef box) when it has none.
    uint32_t GlyphIndex(uint32_t character) const;

private:
    _TTF_Font* _font;
    FT_FaceRec_* _outlines;
    hb_font_t* _shaper;
    uint16_t _id;
    int _ascent = 0;
    int _descent = 0;
    int _lineSkip = 0;
};

// Text glyphs rendered by FreeType once per font, size and glyph index into one coverage (alpha)
// atlas. The default font is DejaVu Sans from the resources ("Fonts/DejaVuSans")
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
    // be rendered or the atlas is full. A character the font lacks gets its .notdef box.
    const Glyph* Find(FontFace& face, uint32_t character);
    // The glyph with index glyphIndex in face (as a shaper gives it), likewise.
    const Glyph* FindGlyph(FontFace& face, uint32_t glyphIndex);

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
    std::unique_ptr<FontFace> Open(const std::filesystem::path& file, int pixelSize);
    std::optional<Glyph> Render(FontFace& face, uint32_t glyphIndex);

    FontLocator _fontFile;
    AtlasImage _image;
    std::map<std::string, Family, std::less<>> _families;
    std::unordered_map<uint64_t, std::optional<Glyph>> _glyphs;
    uint16_t _nextFaceId = 0;
    bool _ttfStarted = false;
    FT_LibraryRec_* _freetype = nullptr;
};

}  // namespace engine
