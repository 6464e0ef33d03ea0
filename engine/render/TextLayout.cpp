/*
 * Breaks text into lines and turns them into glyph quads. Layout shapes the whole text once into
 * _glyphs, splits it at newlines and lets BreakParagraph push the lines; Emit calls Layout and
 * then places each line's glyphs in a rectangle. Glyphs are tied to the text by their cluster, an
 * offset into it, so a line is a range of text plus the range of glyphs to search. Each Layout or
 * Measure replaces _glyphs, so lines laid out earlier must not be used with it after that.
 */
#include "engine/render/TextLayout.h"

#include <cmath>

#include "engine/render/GlyphAtlas.h"

namespace engine {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// A 26.6 length to whole pixels, halves away from zero.
int Pixels(int64_t length) {
    // In 64ths of a pixel, 95 gives 1, 96 gives 2 and -96 gives -2.
    return static_cast<int>(length >= 0 ? (length + 32) / 64 : -((-length + 32) / 64));
}

bool InRange(const ShapedGlyph& g, size_t begin, size_t end) {
    return g.cluster >= begin && g.cluster < end;
}

}  // namespace

// The first corner takes the region's larger y and the second its smaller one, as image rows run
// downward while rectangles have y going up. A 16x16 region at (64, 32) in a 256x128 image gives
// (0.25, 0.375) and (0.3125, 0.25).
UvRect UvOf(const AtlasRegion& r, const AtlasImage& image) {
    const auto w = static_cast<float>(image.width());
    const auto h = static_cast<float>(image.height());
    return {{static_cast<float>(r.x) / w, static_cast<float>(r.y + r.height) / h},
            {static_cast<float>(r.x + r.width) / w, static_cast<float>(r.y) / h}};
}

// Advances are summed in 64ths and rounded once: three of 90 make 270, or 4 pixels, where rounding
// each alone would give 3.
int TextLayout::Width(size_t begin, size_t end, size_t glyphsBegin, size_t glyphsEnd) const {
    int64_t width = 0;
    for (size_t i = glyphsBegin; i < glyphsEnd; ++i) {
        if (InRange(_glyphs[i], begin, end)) {
            width += _glyphs[i].advance;
        }
    }
    return Pixels(width);
}

// Finds the smallest cluster beyond after, or end when there is none. It looks at the whole glyph
// range, so the answer does not depend on glyphs being in text order.
size_t TextLayout::NextClusterStart(size_t after, size_t end, size_t glyphsBegin,
                                    size_t glyphsEnd) const {
    size_t next = end;
    for (size_t i = glyphsBegin; i < glyphsEnd; ++i) {
        const size_t cluster = _glyphs[i].cluster;
        if (cluster > after && cluster < next) {
            next = cluster;
        }
    }
    return next;
}

bool TextLayout::IsClusterStart(size_t at, size_t glyphsBegin, size_t glyphsEnd) const {
    for (size_t i = glyphsBegin; i < glyphsEnd; ++i) {
        if (_glyphs[i].cluster == at) {
            return true;
        }
    }
    return false;
}

// Shapes the whole text even when only a part is measured, so the part is shaped in its context.
// Newlines do not break the measured range.
int TextLayout::Measure(std::string_view text, size_t begin, size_t end, FontFace& face,
                        GlyphAtlas& /*atlas*/) {
    _glyphs = _shaper.Shape(face, text);
    return Width(begin, end, 0, _glyphs.size());
}

void TextLayout::PushLine(size_t begin, size_t end, size_t glyphsBegin, size_t glyphsEnd) {
    _lines.push_back(
        {begin, end, Width(begin, end, glyphsBegin, glyphsEnd), glyphsBegin, glyphsEnd});
}

void TextLayout::Layout(std::string_view text, FontFace& face, GlyphAtlas& /*atlas*/,
                        float maxWidth) {
    _lines.clear();
    _glyphs = _shaper.Shape(face, text);
    size_t begin = 0;
    while (true) {
        // The newline itself belongs to no line. "a\n\nb" gives the ranges 0-1, 2-2 and 3-4, and a
        // text ending in a newline gets an empty last line.
        const size_t newline = text.find('\n', begin);
        const size_t end = newline == std::string_view::npos ? text.size() : newline;
        BreakParagraph(text, begin, end, maxWidth);
        if (newline == std::string_view::npos) {
            break;
        }
        begin = newline + 1;
    }
}

// Fills lines greedily, word by word. With 10-pixel characters and a maxWidth of 50, "aa bb cc"
// first extends the line to 2, then to 5; "cc" would make it 80 wide, so 0-5 is pushed and the
// next line starts at 6, dropping the space between.
void TextLayout::BreakParagraph(std::string_view text, size_t begin, size_t end, float maxWidth) {
    // Paragraphs are shaped one after the other, so a paragraph's glyphs lie together.
    size_t glyphsBegin = 0;
    while (glyphsBegin < _glyphs.size() && !InRange(_glyphs[glyphsBegin], begin, end)) {
        ++glyphsBegin;
    }
    size_t glyphsEnd = glyphsBegin;
    while (glyphsEnd < _glyphs.size() && InRange(_glyphs[glyphsEnd], begin, end)) {
        ++glyphsEnd;
    }
    const auto fits = [&](size_t from, size_t to) {
        return static_cast<float>(Width(from, to, glyphsBegin, glyphsEnd)) <= maxWidth;
    };
    const size_t linesBefore = _lines.size();
    size_t lineBegin = begin;
    size_t lineEnd = begin;  // end of the last word that fits
    size_t at = begin;
    while (at < end) {
        size_t wordBegin = at;
        while (wordBegin < end && IsSpace(text[wordBegin])) {
            ++wordBegin;
        }
        // Only spaces are left: lineEnd stays at the last word, so trailing spaces do not widen
        // the line and shift centred or right-aligned text.
        if (wordBegin == end) {
            break;
        }
        // A mark after a space is shaped onto the space: the word begins with the space then.
        while (wordBegin > at && !IsClusterStart(wordBegin, glyphsBegin, glyphsEnd)) {
            --wordBegin;
        }
        // The search for a space starts after the word's first cluster, since that cluster may
        // itself begin with a space.
        size_t wordEnd = NextClusterStart(wordBegin, end, glyphsBegin, glyphsEnd);
        while (wordEnd < end && !IsSpace(text[wordEnd])) {
            ++wordEnd;
        }
        const bool lineEmpty = lineEnd == lineBegin;
        if (fits(lineBegin, wordEnd)) {
            lineEnd = wordEnd;
            at = wordEnd;
            continue;
        }
        // The word is tried again on an empty line, where it either fits or is cut, so the loop
        // cannot repeat this branch for the same word.
        if (!lineEmpty) {
            PushLine(lineBegin, lineEnd, glyphsBegin, glyphsEnd);
            lineBegin = wordBegin;
            lineEnd = wordBegin;
            at = wordBegin;
            continue;
        }
        // A word wider than the line: as many clusters as fit (at least one), the rest on.
        size_t cut = NextClusterStart(wordBegin, wordEnd, glyphsBegin, glyphsEnd);
        // The first cluster is taken without a width check, so the loop advances even when
        // maxWidth is 0. Five 10-pixel letters in a width of 35 are cut after the third.
        while (cut < wordEnd) {
            const size_t after = NextClusterStart(cut, wordEnd, glyphsBegin, glyphsEnd);
            if (!fits(lineBegin, after)) {
                break;
            }
            cut = after;
        }
        PushLine(lineBegin, cut, glyphsBegin, glyphsEnd);
        lineBegin = cut;
        lineEnd = cut;
        at = cut;
    }
    // An empty or all-space paragraph still gets one empty line, keeping its height; a paragraph
    // that has pushed lines gets no extra empty one.
    if (lineEnd > lineBegin || _lines.size() == linesBefore) {
        PushLine(lineBegin, lineEnd, glyphsBegin, glyphsEnd);
    }
}

void TextLayout::Emit(std::string_view text, FontFace& face, GlyphAtlas& atlas, const Rect& rect,
                      TextAnchor alignment, const Color& color, UiBatch& batch) {
    Layout(text, face, atlas, rect.width);
    if (_lines.empty()) {
        return;
    }
    // Relies on TextAnchor running row by row from the upper left: value 5 is column 2, row 1, the
    // middle right.
    const auto anchor = static_cast<int>(alignment);
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    const int count = static_cast<int>(_lines.size());
    // The height from the first line's ascent to the last line's descent, with descent negative
    // below the baseline. Three lines with skip 20, ascent 15 and descent -5 make 60; centred in a
    // rectangle at y 0 and 100 high, top is 80 and the baselines are 65, 45 and 25.
    const float block =
        static_cast<float>((count - 1) * face.lineSkip() + face.ascent() - face.descent());
    const float rectTop = rect.y + rect.height;
    float top = rectTop;
    if (row == 1) {
        top = rect.y + (rect.height + block) * 0.5F;
    } else if (row == 2) {
        top = rect.y + block;
    }
    for (int i = 0; i < count; ++i) {
        const TextLine& line = _lines[static_cast<size_t>(i)];
        const float baseline =
            std::round(top - static_cast<float>(face.ascent() + i * face.lineSkip()));
        float x = rect.x;
        if (column == 1) {
            x = rect.x + (rect.width - static_cast<float>(line.width)) * 0.5F;
        } else if (column == 2) {
            x = rect.x + rect.width - static_cast<float>(line.width);
        }
        // The pen starts on a whole pixel but keeps its fractions from glyph to glyph; each glyph
        // is rounded by itself, so rounding errors do not add up along the line.
        int64_t pen = static_cast<int64_t>(std::round(x)) * 64;
        for (size_t g = line.paragraphGlyphs; g < line.paragraphGlyphsEnd; ++g) {
            const ShapedGlyph& shaped = _glyphs[g];
            // Glyphs of the paragraph's other lines are skipped without moving the pen.
            if (!InRange(shaped, line.begin, line.end)) {
                continue;
            }
            const Glyph* glyph = atlas.FindGlyph(face, shaped.index);
            // A glyph with no picture adds no quad, but its advance below still moves the pen.
            if (glyph != nullptr && glyph->region.width > 0) {
                const int left = Pixels(pen + shaped.offsetX) + glyph->left;
                // The glyph's top is measured up from the baseline: top 12 and height 15 put the
                // bottom 3 pixels below it.
                const int bottom = Pixels(shaped.offsetY) + glyph->top - glyph->region.height;
                const Rect quad{static_cast<float>(left), baseline + static_cast<float>(bottom),
                                static_cast<float>(glyph->region.width),
                                static_cast<float>(glyph->region.height)};
                batch.AddRect(quad, UvOf(glyph->region, atlas.image()), color, UiTexture::Glyph);
            }
            pen += shaped.advance;
        }
    }
}

}  // namespace engine
