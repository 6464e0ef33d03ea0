#include "engine/render/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/platform/EngineLog.h"

namespace engine {

namespace {

constexpr const char* kSystemDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxPixelSize = 512;

uint64_t GlyphKey(uint16_t face, uint32_t character) {
    return (static_cast<uint64_t>(face) << 32U) | character;
}

// The smallest box of pixels with any coverage; none for a glyph that draws nothing.
struct Box {
    int x0, y0, x1, y1;
};
std::optional<Box> InkBox(const SDL_Surface& s) {
    Box box{s.w, s.h, -1, -1};
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) +
                                                            static_cast<ptrdiff_t>(y) * s.pitch);
        for (int x = 0; x < s.w; ++x) {
            if ((row[x] & s.format->Amask) != 0) {
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x),
                       std::max(box.y1, y)};
            }
        }
    }
    if (box.x1 < 0) {
        return std::nullopt;
    }
    return box;
}

}  // namespace

FontFace::FontFace(TTF_Font* font, uint16_t id)
    : _font(font),
      _id(id),
      _ascent(TTF_FontAscent(font)),
      _descent(TTF_FontDescent(font)),
      _lineSkip(TTF_FontLineSkip(font)) {}

FontFace::~FontFace() {
    TTF_CloseFont(_font);
}

int FontFace::Kerning(uint32_t previous, uint32_t next) const {
    if (previous == 0) {
        return 0;
    }
    return std::max(-_lineSkip, TTF_GetFontKerningSizeGlyphs32(_font, previous, next));
}

GlyphAtlas::GlyphAtlas(FontLocator fontFile)
    : _fontFile(std::move(fontFile)), _image(1024, 256, 4096, 1) {
    if (TTF_Init() != 0) {
        EngineLog::Error(std::string("Text cannot be drawn: ") + TTF_GetError());
        return;
    }
    _ttfStarted = true;
}

GlyphAtlas::~GlyphAtlas() {
    _families.clear();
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
    if (auto file = _fontFile ? _fontFile(name) : std::nullopt) {
        family.file = *file;
    } else if (name == kDefaultFont) {
        family.file = kSystemDefaultFont;
    } else {
        EngineLog::Warning("Font " + std::string(name) + " not found; using the default font");
    }
    return _families.emplace(std::string(name), std::move(family)).first->second;
}

FontFace* GlyphAtlas::Face(std::string_view font, int pixelSize) {
    if (!_ttfStarted) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Family& family = FamilyOf(font);
    if (family.file.empty()) {
        return font.empty() || font == kDefaultFont ? nullptr : Face({}, pixelSize);
    }
    auto& slot = family.sizes[pixelSize];
    if (!slot) {
        TTF_Font* opened = TTF_OpenFont(family.file.c_str(), pixelSize);
        if (opened == nullptr) {
            EngineLog::Warning("Font " + family.file.string() +
                               " cannot be opened: " + TTF_GetError());
            family.sizes.clear();
            family.file.clear();
            return font.empty() || font == kDefaultFont ? nullptr : Face({}, pixelSize);
        }
        TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
        slot = std::make_unique<FontFace>(opened, _nextFaceId++);
    }
    return slot.get();
}

const Glyph* GlyphAtlas::Find(FontFace& face, uint32_t character) {
    const uint64_t key = GlyphKey(face.id(), character);
    auto it = _glyphs.find(key);
    if (it == _glyphs.end()) {
        it = _glyphs.emplace(key, Render(face, character)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::optional<Glyph> GlyphAtlas::Render(FontFace& face, uint32_t character) {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(face.font(), character, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return std::nullopt;
    }
    Glyph glyph;
    glyph.advance = advance;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face.font(), character, {255, 255, 255, 255});
    if (rendered == nullptr) {
        return glyph;  // nothing to draw, such as a space
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr) {
        return std::nullopt;
    }
    const auto box = InkBox(*surface);
    if (box) {
        const int w = box->x1 - box->x0 + 1;
        const int h = box->y1 - box->y0 + 1;
        std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) +
                static_cast<ptrdiff_t>(y + box->y0) * surface->pitch);
            for (int x = 0; x < w; ++x) {
                coverage[static_cast<size_t>(y) * w + x] =
                    static_cast<uint8_t>(row[x + box->x0] >> 24U);
            }
        }
        const auto region = _image.Allocate(w, h, 1);
        if (!region) {
            SDL_FreeSurface(surface);
            EngineLog::Warning("The glyph atlas is full; some text is not drawn");
            return std::nullopt;
        }
        _image.Write(*region, coverage.data());
        glyph.region = *region;
        // The rendered surface puts the pen at its left edge (shifted by a negative bearing) and
        // the baseline at the font's ascent below its top.
        glyph.left = std::min(minX, 0) + box->x0;
        glyph.top = face.ascent() - box->y0;
    }
    SDL_FreeSurface(surface);
    return glyph;
}

}  // namespace engine
