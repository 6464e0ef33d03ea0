#include "engine/render/TextShaper.h"

#include <hb.h>

#include "engine/render/GlyphAtlas.h"

namespace engine {

TextShaper::TextShaper() : _buffer(hb_buffer_create()) {}

TextShaper::~TextShaper() {
    hb_buffer_destroy(_buffer);
}

std::span<const ShapedGlyph> TextShaper::Shape(FontFace& face, std::string_view text) {
    ++_clock;
    auto it = _runs.find(KeyView{face.id(), text});
    if (it == _runs.end()) {
        if (_runs.size() >= 2 * kKeptTexts) {
            DropOldRuns();
        }
        Run run;
        size_t begin = 0;
        while (true) {
            const size_t newline = text.find('\n', begin);
            const size_t end = newline == std::string_view::npos ? text.size() : newline;
            ShapeParagraph(face, text, begin, end, run.glyphs);
            if (newline == std::string_view::npos) {
                break;
            }
            begin = newline + 1;
        }
        it = _runs.emplace(Key{face.id(), std::string(text)}, std::move(run)).first;
    }
    it->second.lastUse = _clock;
    return it->second.glyphs;
}

void TextShaper::ShapeParagraph(FontFace& face, std::string_view text, size_t begin, size_t end,
                                std::vector<ShapedGlyph>& out) {
    if (begin == end) {
        return;
    }
    hb_buffer_clear_contents(_buffer);
    // The whole text goes in so that shaping sees the characters around the paragraph, and
    // clusters come out as byte offsets into the whole text.
    hb_buffer_add_utf8(_buffer, text.data(), static_cast<int>(text.size()),
                       static_cast<unsigned>(begin), static_cast<int>(end - begin));
    hb_buffer_guess_segment_properties(_buffer);
    hb_shape(face.shaper(), _buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(_buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(_buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph glyph{infos[i].codepoint, infos[i].cluster, positions[i].x_advance,
                          positions[i].x_offset, positions[i].y_offset};
        if (text[glyph.cluster] == '\t') {
            // Fonts have no glyph for a tab, and the layout breaks lines at it as at a space.
            glyph.index = face.GlyphIndex(' ');
            glyph.advance = hb_font_get_glyph_h_advance(face.shaper(), glyph.index);
        }
        out.push_back(glyph);
    }
}

void TextShaper::DropOldRuns() {
    // Every use stamps one text, so at most kKeptTexts texts were used this recently.
    std::erase_if(_runs,
                  [this](const auto& entry) { return entry.second.lastUse + kKeptTexts < _clock; });
}

}  // namespace engine
