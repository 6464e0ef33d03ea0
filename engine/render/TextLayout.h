#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/AtlasImage.h"
#include "engine/render/TextShaper.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class FontFace;
class GlyphAtlas;

// One line of laid-out text: bytes [begin, end) of the text and their width in pixels;
// [paragraphGlyphs, paragraphGlyphsEnd) are the shaped glyphs of the paragraph it belongs to.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    int width = 0;
    size_t paragraphGlyphs = 0;
    size_t paragraphGlyphsEnd = 0;
};

// Lays a label out in its rectangle from its shaped glyphs (kerning, ligatures, marks and
// right-to-left runs as the font and the shaper make them): lines break at '\n' and wherever the
// next word would pass the rectangle's width (a word wider than the whole rectangle is cut
// between clusters, never inside one); the block of lines is placed by the label's alignment,
// lines overflowing the rectangle's height are kept (a label that is too small shows more text,
// not less). Pen positions and baselines fall on whole pixels, so glyphs land texel for pixel.
// Kept between frames, for the faces of one glyph atlas, so that laying out a text seen before
// shapes nothing and allocates nothing.
class TextLayout {
public:
    void Layout(std::string_view text, FontFace& face, GlyphAtlas& atlas, float maxWidth);
    const std::vector<TextLine>& lines() const { return _lines; }
    // The shaped glyphs of the text last laid out, valid until the next call.
    std::span<const ShapedGlyph> glyphs() const { return _glyphs; }

    // Lays text out and adds one quad per visible glyph, sampling the glyph atlas.
    void Emit(std::string_view text, FontFace& face, GlyphAtlas& atlas, const Rect& rect,
              TextAnchor alignment, const Color& color, UiBatch& batch);

    // The width in pixels of bytes [begin, end) of text, shaped as a whole.
    int Measure(std::string_view text, size_t begin, size_t end, FontFace& face, GlyphAtlas& atlas);

private:
    void BreakParagraph(std::string_view text, size_t begin, size_t end, float maxWidth);
    void PushLine(size_t begin, size_t end, size_t glyphsBegin, size_t glyphsEnd);
    int Width(size_t begin, size_t end, size_t glyphsBegin, size_t glyphsEnd) const;
    bool IsClusterStart(size_t at, size_t glyphsBegin, size_t glyphsEnd) const;
    size_t NextClusterStart(size_t after, size_t end, size_t glyphsBegin, size_t glyphsEnd) const;

    TextShaper _shaper;
    std::span<const ShapedGlyph> _glyphs;
    std::vector<TextLine> _lines;
};

// Texture coordinates of an atlas region at the atlas's current size, with the region's
// bottom row at min.
UvRect UvOf(const AtlasRegion& region, const AtlasImage& image);

}  // namespace engine
