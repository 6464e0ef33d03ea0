#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct hb_buffer_t;

namespace engine {

class FontFace;

// One glyph a shaper placed. Lengths are in 1/64 pixel: advance moves the pen, the offsets
// shift this glyph alone (a mark onto its base). cluster is the byte offset in the text of the
// first character the glyph stands for; the characters of one cluster (a letter and its marks,
// the letters of a ligature) always stay together.
struct ShapedGlyph {
    uint32_t index = 0;  // in the face; 0 is the font's .notdef box
    uint32_t cluster = 0;
    int32_t advance = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

// Shapes text with HarfBuzz: each paragraph (a '\n' ends one and gives no glyph) is shaped on
// its own, its script, language and direction guessed from its characters, so a right-to-left
// paragraph comes out right to left; glyphs are in the order they are drawn, left to right.
// Shaped text is kept per (face, text) so a label that does not change is shaped once; texts
// not asked for in a long while are dropped. Faces are told apart by their id, so one shaper
// serves the faces of one glyph atlas.
class TextShaper {
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Valid until the next call.
    std::span<const ShapedGlyph> Shape(FontFace& face, std::string_view text);

    size_t cachedCount() const { return _runs.size(); }

    // Texts kept at least; twice as many before the old ones go.
    static constexpr size_t kKeptTexts = 512;

private:
    struct Key {
        uint16_t face;
        std::string text;
    };
    struct KeyView {
        uint16_t face;
        std::string_view text;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const {
            return std::hash<std::string_view>{}(k.text) * 31U + k.face;
        }
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.face, k.text}); }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return a.face == b.face && std::string_view(a.text) == std::string_view(b.text);
        }
    };
    struct Run {
        std::vector<ShapedGlyph> glyphs;
        uint64_t lastUse = 0;
    };

    void ShapeParagraph(FontFace& face, std::string_view text, size_t begin, size_t end,
                        std::vector<ShapedGlyph>& out);
    void DropOldRuns();

    hb_buffer_t* _buffer;
    std::unordered_map<Key, Run, KeyHash, KeyEqual> _runs;
    uint64_t _clock = 0;
};

}  // namespace engine
