#include "engine/render/TextLayout.h"

#include <cmath>

#include "engine/render/GlyphAtlas.h"

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

uint32_t NextCharacter(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int extra = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        extra = 1;
        code = lead & 0x1FU;
    } else if ((lead & 0xF0U) == 0xE0U) {
        extra = 2;
        code = lead & 0x0FU;
    } else if ((lead & 0xF8U) == 0xF0U) {
        extra = 3;
        code = lead & 0x07U;
    } else {
        ++at;
        return kReplacement;
    }
    if (at + static_cast<size_t>(extra) >= text.size()) {
        ++at;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
        if ((next & 0xC0U) != 0x80U) {
            ++at;
            return kReplacement;
        }
        code = (code << 6U) | (next & 0x3FU);
    }
    at += static_cast<size_t>(extra) + 1;
    return code;
}

UvRect UvOf(const AtlasRegion& r, const AtlasImage& image) {
    const auto w = static_cast<float>(image.width());
    const auto h = static_cast<float>(image.height());
    return {{static_cast<float>(r.x) / w, static_cast<float>(r.y + r.height) / h},
            {static_cast<float>(r.x + r.width) / w, static_cast<float>(r.y) / h}};
}

int TextLayout::Measure(std::string_view text, size_t begin, size_t end, FontFace& face,
                        GlyphAtlas& atlas) const {
    int width = 0;
    uint32_t previous = 0;
    for (size_t at = begin; at < end;) {
        const uint32_t c = NextCharacter(text, at);
        width += face.Kerning(previous, c);
        if (const Glyph* g = atlas.Find(face, c)) {
            width += g->advance;
        }
        previous = c;
    }
    return width;
}

void TextLayout::PushLine(std::string_view text, size_t begin, size_t end, FontFace& face,
                          GlyphAtlas& atlas) {
    _lines.push_back({begin, end, Measure(text, begin, end, face, atlas)});
}

void TextLayout::Layout(std::string_view text, FontFace& face, GlyphAtlas& atlas, float maxWidth) {
    _lines.clear();
    size_t begin = 0;
    while (true) {
        const size_t newline = text.find('\n', begin);
        const size_t end = newline == std::string_view::npos ? text.size() : newline;
        BreakParagraph(text, begin, end, face, atlas, maxWidth);
        if (newline == std::string_view::npos) {
            break;
        }
        begin = newline + 1;
    }
}

void TextLayout::BreakParagraph(std::string_view text, size_t begin, size_t end, FontFace& face,
                                GlyphAtlas& atlas, float maxWidth) {
    const size_t linesBefore = _lines.size();
    size_t lineBegin = begin;
    size_t lineEnd = begin;  // end of the last word that fits
    size_t at = begin;
    while (at < end) {
        size_t wordBegin = at;
        while (wordBegin < end && IsSpace(text[wordBegin])) {
            ++wordBegin;
        }
        if (wordBegin == end) {
            break;
        }
        size_t wordEnd = wordBegin;
        while (wordEnd < end && !IsSpace(text[wordEnd])) {
            ++wordEnd;
        }
        const bool lineEmpty = lineEnd == lineBegin;
        if (static_cast<float>(Measure(text, lineBegin, wordEnd, face, atlas)) <= maxWidth) {
            lineEnd = wordEnd;
            at = wordEnd;
            continue;
        }
        if (!lineEmpty) {
            PushLine(text, lineBegin, lineEnd, face, atlas);
            lineBegin = wordBegin;
            lineEnd = wordBegin;
            at = wordBegin;
            continue;
        }
        // A word wider than the line: as many characters as fit (at least one), the rest on.
        size_t cut = wordBegin;
        size_t next = wordBegin;
        NextCharacter(text, next);
        cut = next;
        while (next < wordEnd) {
            size_t after = next;
            NextCharacter(text, after);
            if (static_cast<float>(Measure(text, lineBegin, after, face, atlas)) > maxWidth) {
                break;
            }
            cut = after;
            next = after;
        }
        PushLine(text, lineBegin, cut, face, atlas);
        lineBegin = cut;
        lineEnd = cut;
        at = cut;
    }
    if (lineEnd > lineBegin || _lines.size() == linesBefore) {
        PushLine(text, lineBegin, lineEnd, face, atlas);
    }
}

void TextLayout::Emit(std::string_view text, FontFace& face, GlyphAtlas& atlas, const Rect& rect,
                      TextAnchor alignment, const Color& color, UiBatch& batch) {
    Layout(text, face, atlas, rect.width);
    if (_lines.empty()) {
        return;
    }
    const auto anchor = static_cast<int>(alignment);
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    const int count = static_cast<int>(_lines.size());
    const float block =
        static_cast<float>((count - 1) * face.lineSkip() + face.ascent() - face.descent());
    const float rectTop = rect.y + rect.height;
    float top = rectTop;
    if (row == 1) {
        top = rect.y + (rect.height + block) * 0.5F;
    } else if (row == 2) {
        top = rect.y + block;
    }
    const AtlasImage& image = atlas.image();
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
        int pen = static_cast<int>(std::round(x));
        uint32_t previous = 0;
        for (size_t at = line.begin; at < line.end;) {
            const uint32_t c = NextCharacter(text, at);
            pen += face.Kerning(previous, c);
            previous = c;
            const Glyph* g = atlas.Find(face, c);
            if (g == nullptr) {
                continue;
            }
            if (g->region.width > 0) {
                const Rect quad{static_cast<float>(pen + g->left),
                                baseline + static_cast<float>(g->top - g->region.height),
                                static_cast<float>(g->region.width),
                                static_cast<float>(g->region.height)};
                batch.AddRect(quad, UvOf(g->region, image), color, UiTexture::Glyph);
            }
            pen += g->advance;
        }
    }
}

}  // namespace engine
