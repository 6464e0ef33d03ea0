#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/AtlasImage.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class FontFace;
class GlyphAtlas;

// One line of laid-out text: bytes [begin, end) of the text and their width in pixels.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    int width = 0;
};

// Reads the UTF-8 character at text[at] and moves at past it; bytes that are not UTF-8 read as
// U+FFFD, one byte each.
uint32_t NextCharacter(std::string_view text, size_t& at);

// Lays a label out in its rectangle: lines break at '\n' and wherever the next word would pass
// the rectangle's width (a word wider than the whole rectangle is cut between characters);
// the block of lines is placed by the label's alignment, lines overflowing the rectangle's
// height are kept (a label that is too small shows more text, not less). Pen positions and
// baselines fall on whole pixels, so glyphs land texel for pixel. Kept between frames so that
// laying out allocates nothing once warmed up.
class TextLayout {
public:
    void Layout(std::string_view text, FontFace& face, GlyphAtlas& atlas, float maxWidth);
    const std::vector<TextLine>& lines() const { return _lines; }

    // Lays text out and adds one quad per visible glyph, sampling the glyph atlas.
    void Emit(std::string_view text, FontFace& face, GlyphAtlas& atlas, const Rect& rect,
              TextAnchor alignment, const Color& color, UiBatch& batch);

    int Measure(std::string_view text, size_t begin, size_t end, FontFace& face,
                GlyphAtlas& atlas) const;

private:
    void BreakParagraph(std::string_view text, size_t begin, size_t end, FontFace& face,
                        GlyphAtlas& atlas, float maxWidth);
    void PushLine(std::string_view text, size_t begin, size_t end, FontFace& face,
                  GlyphAtlas& atlas);

    std::vector<TextLine> _lines;
};

// Texture coordinates of an atlas region at the atlas's current size, with the region's
// bottom row at min.
UvRect UvOf(const AtlasRegion& region, const AtlasImage& image);

}  // namespace engine
