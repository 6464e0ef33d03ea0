/*
 * Opens fonts at requested pixel sizes and renders their glyphs on demand into one single-channel
 * image. Face resolves a font name to a cached family, then to a cached FontFace for that size,
 * falling back to the default font. Find and FindGlyph take such a face and return the cached
 * glyph, calling Render on a miss. Failed lookups are cached too, so they are neither retried nor
 * reported again.
 */
#include "engine/render/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <vector>

#include "engine/platform/EngineLog.h"

namespace engine {

namespace {

constexpr const char* kSystemDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxPixelSize = 512;

// FindGlyph passes a glyph index as the second argument. Size needs no place in the key because
// each size has its own face id: face 2 with glyph 36 gives 0x200000024.
uint64_t GlyphKey(uint16_t face, uint32_t character) {
    return (static_cast<uint64_t>(face) << 32U) | character;
}

}  // namespace

FontFace::FontFace(TTF_Font* font, FT_Face outlines, hb_font_t* shaper, uint16_t id)
    : _font(font),
      _outlines(outlines),
      _shaper(shaper),
      _id(id),
      _ascent(TTF_FontAscent(font)),
      _descent(TTF_FontDescent(font)),
      _lineSkip(TTF_FontLineSkip(font)) {}

FontFace::~FontFace() {
    hb_font_destroy(_shaper);
    FT_Done_Face(_outlines);
    TTF_CloseFont(_font);
}

uint32_t FontFace::GlyphIndex(uint32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(_shaper, character, &glyph) ? glyph : 0;
}

// On failure the object still exists, but Face returns null for every font.
GlyphAtlas::GlyphAtlas(FontLocator fontFile)
    : _fontFile(std::move(fontFile)), _image(1024, 256, 4096, 1) {
    if (TTF_Init() != 0) {
        EngineLog::Error(std::string("Text cannot be drawn: ") + TTF_GetError());
        return;
    }
    _ttfStarted = true;
    if (FT_Init_FreeType(&_freetype) != 0) {
        EngineLog::Error("Text cannot be drawn: FreeType does not start");
        _freetype = nullptr;
    }
}

GlyphAtlas::~GlyphAtlas() {
    // Faces hold FreeType and SDL_ttf objects, so they must close before either library shuts
    // down.
    _families.clear();
    if (_freetype != nullptr) {
        FT_Done_FreeType(_freetype);
    }
    if (_ttfStarted) {
        TTF_Quit();
    }
}

GlyphAtlas::Family& GlyphAtlas::FamilyOf(std::string_view font) {
    const std::string_view name = font.empty() ? kDefaultFont : font;
    auto it = _families.find(name);
    if (it != _families.end()) {
        return it->second;
    }
    Family family;
    // An empty locator is allowed and counts as finding nothing.
    if (auto file = _fontFile ? _fontFile(name) : std::nullopt) {
        family.file = *file;
    } else if (name == kDefaultFont) {
        family.file = kSystemDefaultFont;
    } else {
        // The family is stored with an empty file, which Face reads as "use the default"; being
        // stored, it warns only once.
        EngineLog::Warning("Font " + std::string(name) + " not found; using the default font");
    }
    return _families.emplace(std::string(name), std::move(family)).first->second;
}

FontFace* GlyphAtlas::Face(std::string_view font, int pixelSize) {
    if (!_ttfStarted || _freetype == nullptr) {
        return nullptr;
    }
    // Sizes outside the range share a face with the nearest limit: 0 opens as 1 and 900 as 512.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Family& family = FamilyOf(font);
    if (family.file.empty()) {
        // The recursion goes one level deep at most: the retry passes an empty name, and for that
        // this same test returns null.
        return font.empty() || font == kDefaultFont ? nullptr : Face({}, pixelSize);
    }
    auto& slot = family.sizes[pixelSize];
    if (!slot) {
        slot = Open(family.file, pixelSize);
        if (!slot) {
            family.sizes.clear();
            // An emptied file marks the family as unopenable, so later calls go straight to the
            // default font.
            family.file.clear();
            return font.empty() || font == kDefaultFont ? nullptr : Face({}, pixelSize);
        }
    }
    return slot.get();
}

std::unique_ptr<FontFace> GlyphAtlas::Open(const std::filesystem::path& file, int pixelSize) {
    TTF_Font* metrics = TTF_OpenFont(file.c_str(), pixelSize);
    if (metrics == nullptr) {
        EngineLog::Warning("Font " + file.string() + " cannot be opened: " + TTF_GetError());
        return nullptr;
    }
    // Matches the light hinting Render asks of FreeType, so metrics and bitmaps agree.
    TTF_SetFontHinting(metrics, TTF_HINTING_LIGHT);
    FT_Face outlines = nullptr;
    if (FT_New_Face(_freetype, file.c_str(), 0, &outlines) != 0 ||
        FT_Set_Pixel_Sizes(outlines, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        EngineLog::Warning("Font " + file.string() + " cannot be opened by FreeType");
        // The face is open here if only setting the size failed, and null if opening itself
        // failed.
        if (outlines != nullptr) {
            FT_Done_Face(outlines);
        }
        TTF_CloseFont(metrics);
        return nullptr;
    }
    // SDL2_ttf opens a font at pixelSize pixels to the em (72 dpi), as FreeType does here; the
    // shaper's units are 1/64 pixel so its advances and offsets add up without rounding.
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* shaper = hb_font_create(face);
    // The font keeps its own reference to the face, and the face to the blob. Dropping the local
    // ones leaves shaper as the sole owner, so destroying it in FontFace frees all three.
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    hb_ot_font_set_funcs(shaper);
    // At 16 pixels the scale is 1024, so an advance of 8.5 pixels reads as 544.
    hb_font_set_scale(shaper, pixelSize * 64, pixelSize * 64);
    hb_font_set_ptem(shaper, static_cast<float>(pixelSize));
    return std::make_unique<FontFace>(metrics, outlines, shaper, _nextFaceId++);
}

const Glyph* GlyphAtlas::Find(FontFace& face, uint32_t character) {
    return FindGlyph(face, face.GlyphIndex(character));
}

const Glyph* GlyphAtlas::FindGlyph(FontFace& face, uint32_t glyphIndex) {
    const uint64_t key = GlyphKey(face.id(), glyphIndex);
    auto it = _glyphs.find(key);
    if (it == _glyphs.end()) {
        // A failed render is stored as an empty optional, so it is not tried again.
        it = _glyphs.emplace(key, Render(face, glyphIndex)).first;
    }
    // The pointer survives later insertions, since unordered_map does not move its elements when
    // it rehashes.
    return it->second ? &*it->second : nullptr;
}

std::optional<Glyph> GlyphAtlas::Render(FontFace& face, uint32_t glyphIndex) {
    FT_Face outlines = face.outlines();
    if (FT_Load_Glyph(outlines, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot slot = outlines->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    // Rounds 26.6 fixed point to whole pixels: 544 (8.5) gives 9 and 528 (8.25) gives 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const auto w = static_cast<int>(bitmap.width);
    const auto h = static_cast<int>(bitmap.rows);
    if (w == 0 || h == 0) {
        return glyph;  // nothing to draw, such as a space
    }
    // The copy below takes one byte per pixel, which holds only for this mode.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return std::nullopt;
    }
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // FreeType rows are pitch bytes apart, which can exceed the width, so they are packed one
        // by one.
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::copy(row, row + w, coverage.begin() + static_cast<ptrdiff_t>(y) * w);
    }
    const auto region = _image.Allocate(w, h, 1);
    if (!region) {
        EngineLog::Warning("The glyph atlas is full; some text is not drawn");
        return std::nullopt;
    }
    _image.Write(*region, coverage.data());
    glyph.region = *region;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    return glyph;
}

}  // namespace engine
