// Text is shaped by the font before it is laid out: pairs kern by the font's positioning, marks
// sit on their base, ligatures are one glyph, right-to-left scripts run right to left, lines
// wrap between clusters only, every shipped language's terms have glyphs, and a character the
// font lacks draws its .notdef box. Shaped text is kept per face and text, within bounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextShaper.h"
#include "engine/render/UiGeometry.h"
#include "tests/support/LogCapture.h"

namespace engine::test {
namespace {

// Shapes and lays out short strings through the engine's text classes and checks the glyphs, the
// line ranges and the quads that come out. The fixture holds one atlas and one layout. A test
// either calls Layout and then reads lines() and glyphs(), or emits into a fresh batch and
// compares quads. Clusters are byte offsets into the UTF-8 text, so expected positions are counted
// in bytes, not letters. Quad coordinates grow upwards, and kWide is a width that the one-line
// texts here never fill, so nothing wraps unless a test asks for it.
constexpr float kWide = 10000.0F;

// Two opposite corners of a glyph's quad: (x0, y0) the lower left, (x1, y1) the upper right.
struct Quad {
    float x0, y0, x1, y1;
};

class TextShapingTest : public ::testing::Test {
protected:
    // An empty font name asks for the default font. One default size keeps widths and quads from
    // separate calls comparable.
    FontFace& Face(int size = 40) {
        FontFace* face = atlas.Face({}, size);
        EXPECT_NE(face, nullptr);
        return *face;
    }
    // The glyph quads of text laid out on one line from the origin, in drawing order.
    std::vector<Quad> Quads(std::string_view text, float width = kWide) {
        UiBatch batch;
        layout.Emit(text, Face(), atlas, Rect{0, 0, width, 2000}, TextAnchor::UpperLeft,
                    Color{1.0F}, batch);
        std::vector<Quad> quads;
        // A quad is four vertices, and the first and third are opposite corners, so those two give
        // its extent.
        for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
            quads.push_back({batch.vertices[i].x, batch.vertices[i].y, batch.vertices[i + 2].x,
                             batch.vertices[i + 2].y});
        }
        return quads;
    }
    // Measures the whole byte range of the text in whole pixels, without drawing it.
    int Width(std::string_view text) { return layout.Measure(text, 0, text.size(), Face(), atlas); }

    GlyphAtlas atlas{{}};
    TextLayout layout;
};

// The pair must be two single-byte letters: the test cuts it by bytes and turns each byte into a
// code point.
struct PairCase {
    const char* name;
    const char* pair;
};

class KerningTest : public TextShapingTest, public ::testing::WithParamInterface<PairCase> {};

// Kerning is checked twice, in the measured width and in the emitted quads, because a layout could
// measure a pair correctly and still place the second letter at the unkerned advance.
TEST_P(KerningTest, APairIsNarrowerThanItsLettersAndDrawnThatWay) {
    const std::string pair = GetParam().pair;
    const std::string first = pair.substr(0, 1);
    const std::string second = pair.substr(1, 1);
    // Widths are whole pixels, so the pair must be at least two narrower: letters adding up to 50
    // need a pair of 48 or less. A one pixel rounding difference does not pass for kerning.
    EXPECT_LT(Width(pair), Width(first) + Width(second) - 1);

    // The second letter is drawn closer to the first than the first letter's own advance.
    const std::vector<Quad> quads = Quads(pair);
    ASSERT_EQ(quads.size(), 2U);
    // The cast through uint8_t keeps a plain char, which may be signed, from turning negative on
    // its way to a code point.
    const Glyph* a = atlas.Find(Face(), static_cast<uint8_t>(pair[0]));
    const Glyph* b = atlas.Find(Face(), static_cast<uint8_t>(pair[1]));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A quad starts at the pen plus the glyph's left bearing, so taking the bearing away gives the
    // pen. Quads at 2 and 24 with bearings 2 and 1 have pens at 0 and 23: a step of 23, which
    // passes if the first letter's advance is 25 or more.
    const float penStep =
        (quads[1].x0 - static_cast<float>(b->left)) - (quads[0].x0 - static_cast<float>(a->left));
    EXPECT_LT(penStep, static_cast<float>(a->advance) - 1.0F);
}

// The last argument turns the name field into the test's name. GoogleTest wants such names unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pairs, KerningTest,
                         ::testing::Values(PairCase{"AV", "AV"}, PairCase{"To", "To"},
                                           PairCase{"Yo", "Yo"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MarkCase {
    const char* name;
    const char* base;
    const char* marked;  // base followed by a combining mark
    bool above;          // else below
};

class MarkTest : public TextShapingTest, public ::testing::WithParamInterface<MarkCase> {};

// A font may answer a base and a mark in two ways, with one composed glyph or with two glyphs of
// which the second is moved into place. Both are accepted, and the number of quads decides which
// checks apply.
TEST_P(MarkTest, ACombiningMarkSitsOnItsBaseWithNoAdvanceOfItsOwn) {
    const MarkCase& c = GetParam();
    EXPECT_EQ(Width(c.marked), Width(c.base));
    layout.Layout(c.marked, Face(), atlas, kWide);
    for (const ShapedGlyph& g : layout.glyphs()) {
        EXPECT_EQ(g.cluster, 0U) << "the mark belongs to its base's cluster";
    }
    const std::vector<Quad> quads = Quads(c.marked);
    const std::vector<Quad> base = Quads(c.base);
    ASSERT_EQ(base.size(), 1U);
    if (quads.size() == 1U) {
        // The font composed the pair into one letter: it is not the bare base.
        EXPECT_GT(quads[0].y1 - quads[0].y0, base[0].y1 - base[0].y0);
        return;
    }
    // Left as two glyphs, the base is drawn first and the mark second.
    ASSERT_EQ(quads.size(), 2U);
    const Quad& mark = quads[1];
    // The mark's middle must fall between the base's left and right edges. A mark set at the pen
    // after the base would land to the right of it.
    const float middle = (mark.x0 + mark.x1) * 0.5F;
    EXPECT_GT(middle, base[0].x0);
    EXPECT_LT(middle, base[0].x1);
    if (c.above) {
        // The mark may overlap the base, but must reach more than two pixels beyond it on its own
        // side.
        EXPECT_GT(mark.y1, base[0].y1 + 2.0F);
    } else {
        EXPECT_LT(mark.y0, base[0].y0 - 2.0F);
    }
}

// Unicode has a single code point for e with acute, but none for the other three pairs, so those
// depend on the font's own rules for marks.
INSTANTIATE_TEST_SUITE_P(Marks, MarkTest,
                         ::testing::Values(MarkCase{"AcuteOnE", "e", "e\u0301", true},
                                           MarkCase{"AcuteOnX", "x", "x\u0301", true},
                                           MarkCase{"DotBelowX", "x", "x\u0323", false},
                                           MarkCase{"AcuteOnCyrillicBe", "\u0431", "\u0431\u0301",
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LigatureCase {
    const char* name;
    const char* text;
    size_t glyphs;
    size_t ligatureAt;  // the glyph that stands for several letters
    size_t letters;     // how many
};

class LigatureTest : public TextShapingTest, public ::testing::WithParamInterface<LigatureCase> {};

// A ligature is recognised by three things: the glyph count drops, its index is not that of a
// plain f, and the next cluster starts several letters later.
TEST_P(LigatureTest, LettersTheFontJoinsBecomeOneGlyph) {
    const LigatureCase& c = GetParam();
    layout.Layout(c.text, Face(), atlas, kWide);
    const auto glyphs = layout.glyphs();
    ASSERT_EQ(glyphs.size(), c.glyphs);
    const ShapedGlyph& ligature = glyphs[c.ligatureAt];
    EXPECT_NE(ligature.index, Face().GlyphIndex('f'));
    // The letters in a glyph are the distance to the next cluster, or to the end of the text for
    // the last glyph. In "office" the clusters are 0, 1, 4 and 5, so the glyph at 1 stands for 4 -
    // 1 = 3 letters. Bytes equal letters here because the texts are ASCII.
    const size_t next =
        c.ligatureAt + 1 < glyphs.size() ? glyphs[c.ligatureAt + 1].cluster : strlen(c.text);
    EXPECT_EQ(next - ligature.cluster, c.letters);
    EXPECT_EQ(Quads(c.text).size(), c.glyphs);
}

INSTANTIATE_TEST_SUITE_P(Ligatures, LigatureTest,
                         ::testing::Values(LigatureCase{"fi", "fi", 1, 0, 2},
                                           LigatureCase{"fl", "fl", 1, 0, 2},
                                           LigatureCase{"ffi", "ffi", 1, 0, 3},
                                           LigatureCase{"office", "office", 4, 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WrapCase {
    const char* name;
    const char* text;
    float width;
};

class ClusterWrapTest : public TextShapingTest, public ::testing::WithParamInterface<WrapCase> {};

// Collects the offsets where clusters start, then demands that lines begin and end on them.
// Counting glyphs line by line shows up a glyph left out of the lines or placed in two.
TEST_P(ClusterWrapTest, LinesBreakBetweenClustersAndEveryGlyphIsDrawnOnce) {
    const WrapCase& c = GetParam();
    const std::string_view text = c.text;
    layout.Layout(text, Face(), atlas, c.width);
    const auto& lines = layout.lines();
    ASSERT_GT(lines.size(), 1U) << "the text must wrap for the case to mean anything";
    // The end of the text starts no cluster, but the last line may end there.
    std::set<size_t> starts{text.size()};
    for (const ShapedGlyph& g : layout.glyphs()) {
        starts.insert(g.cluster);
    }
    size_t placed = 0;
    for (const TextLine& line : lines) {
        EXPECT_TRUE(starts.contains(line.begin))
            << "a line begins inside a cluster at " << line.begin;
        EXPECT_TRUE(starts.contains(line.end)) << "a line ends inside a cluster at " << line.end;
        for (const ShapedGlyph& g : layout.glyphs()) {
            // Line ranges are half open, so a glyph at line.end belongs to the next line.
            placed += g.cluster >= line.begin && g.cluster < line.end ? 1 : 0;
        }
    }
    EXPECT_EQ(placed, layout.glyphs().size());
}

// Five pixels is less than a letter at size 40, so the layout has to break wherever it may. In
// MarkOnASpace the accent belongs to the space before it, and a break between the two would split
// a cluster.
INSTANTIATE_TEST_SUITE_P(
    Words, ClusterWrapTest,
    ::testing::Values(WrapCase{"Marks", "x\u0301x\u0301x\u0301x\u0301x\u0301x\u0301", 5.0F},
                      WrapCase{"Ligatures", "ffiffiffiffi", 5.0F},
                      WrapCase{"MarkOnASpace", "xx \u0301xx", 50.0F},
                      WrapCase{"Hebrew", "\u05E9\u05C1\u05DC\u05D5\u05B9\u05DD\u05E9\u05C1", 5.0F}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextShapingTest, HebrewRunsRightToLeftAndWrapsFromItsFirstWord) {
    // "shalom olam": the first letter written is drawn rightmost.
    const std::string text = "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD";
    layout.Layout(text, Face(), atlas, kWide);
    const auto glyphs = layout.glyphs();
    ASSERT_EQ(glyphs.size(), 9U);
    EXPECT_EQ(glyphs.back().cluster, 0U);
    // Glyphs come in visual order, left to right, so the last letter written is first. Eight
    // two-byte letters and a space make 17 bytes, which puts that letter at 17 - 2 = 15.
    EXPECT_EQ(glyphs.front().cluster, text.size() - 2);
    for (const ShapedGlyph& g : glyphs) {
        EXPECT_NE(g.index, 0U) << "DejaVu Sans has Hebrew";
    }
    const std::vector<Quad> quads = Quads(text);
    ASSERT_EQ(quads.size(), 8U);  // the space draws nothing
    for (size_t i = 1; i < quads.size(); ++i) {
        EXPECT_GT(quads[i].x0, quads[i - 1].x0);
    }
    // Wrapped, the first word still comes first: on the upper line, alone.
    const float oneWord = static_cast<float>(Width(text.substr(0, 8))) + 4.0F;
    // The width is that of the first four letters, eight bytes, plus four pixels: too little for
    // both words.
    layout.Layout(text, Face(), atlas, oneWord);
    ASSERT_EQ(layout.lines().size(), 2U);
    EXPECT_EQ(layout.lines()[0].begin, 0U);
    EXPECT_EQ(layout.lines()[0].end, 8U);
}

TEST_F(TextShapingTest, EveryTermOfEveryShippedLanguageHasItsGlyphs) {
    const std::filesystem::path folder =
        std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources" / "Localization";
    // Counted so that an empty or wrong folder cannot pass by checking nothing.
    size_t languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++languages;
        std::ifstream in(entry.path());
        const auto json = nlohmann::json::parse(in);
        for (const auto& [term, value] : json.at("terms").items()) {
            const std::string text = value.get<std::string>();
            layout.Layout(text, Face(), atlas, kWide);
            for (const ShapedGlyph& g : layout.glyphs()) {
                // A line break is a control character and needs no glyph, so index 0 is accepted
                // there.
                if (text[g.cluster] != '\n') {
                    EXPECT_NE(g.index, 0U) << entry.path().filename() << " " << term << ": \""
                                           << text << "\" at byte " << g.cluster;
                }
            }
        }
    }
    EXPECT_GE(languages, 3U);
    // Cyrillic is drawn letter by letter, each with ink.
    EXPECT_EQ(Quads("\u041F\u0440\u0438\u0432\u0435\u0442").size(), 6U);
}

TEST_F(TextShapingTest, ACharacterTheFontLacksDrawsTheNotdefBox) {
    const std::string text = "a\u4E2D\U0001FB00b";  // a CJK ideograph and a legacy symbol
    layout.Layout(text, Face(), atlas, kWide);
    const auto glyphs = layout.glyphs();
    ASSERT_EQ(glyphs.size(), 4U);
    // Index 0 is the .notdef glyph in a font. It must still take up room, or the next letter would
    // be drawn over the box.
    EXPECT_EQ(glyphs[1].index, 0U);
    EXPECT_EQ(glyphs[2].index, 0U);
    EXPECT_GT(glyphs[1].advance, 0);
    EXPECT_EQ(Quads(text).size(), 4U);
    // FindGlyph looks up by glyph index, whereas Find takes a code point.
    const Glyph* box = atlas.FindGlyph(Face(), 0);
    ASSERT_NE(box, nullptr);
    EXPECT_GT(box->region.width, 0);
    // A tab has no glyph in fonts: it is drawn as the space it breaks lines as.
    EXPECT_EQ(Quads("a\tb").size(), 2U);
    EXPECT_EQ(Width("a\tb"), Width("a b"));
    // Bytes that are not UTF-8 shape as well: no crash, something drawn.
    EXPECT_FALSE(Quads("\xC3\x28\xFF z").empty());
}

TEST_F(TextShapingTest, AFontThatCannotBeOpenedFallsBackToTheDefault) {
    // The file exists but holds JSON, so finding it succeeds and opening it as a font fails.
    const std::filesystem::path notAFont =
        std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources" / "Localization" / "en.json";
    GlyphAtlas fonts{[&](std::string_view font) -> std::optional<std::filesystem::path> {
        if (font == "Fonts/Broken") {
            return notAFont;
        }
        return std::nullopt;
    }};
    // Capturing starts before the face is first asked for, since that request is what logs the
    // failure.
    LogCapture log;
    FontFace* broken = fonts.Face("Fonts/Broken", 30);
    ASSERT_NE(broken, nullptr);
    // The fallback is the very face the default font has at this size, not a second copy.
    EXPECT_EQ(broken, fonts.Face({}, 30));
    EXPECT_EQ(fonts.Face("Fonts/Broken", 30), broken);
    bool reported = false;
    for (const auto& line : log.lines()) {
        reported = reported || line.text.find("en.json") != std::string::npos;
    }
    EXPECT_TRUE(reported);
    UiBatch batch;
    TextLayout brokenLayout;
    brokenLayout.Emit("Run", *broken, fonts, Rect{0, 0, 400, 100}, TextAnchor::UpperLeft,
                      Color{1.0F}, batch);
    EXPECT_EQ(batch.quadCount(), 3U);
}

TEST_F(TextShapingTest, ShapedTextIsKeptPerFaceAndTheOldestGoes) {
    // A shaper of its own, so the count of kept texts starts from nothing.
    TextShaper shaper;
    FontFace& small = Face(20);
    FontFace& large = Face(40);
    const auto a = shaper.Shape(small, "Coins");
    // The advance is copied out because the result views storage that the shaper keeps.
    const int32_t smallAdvance = a[0].advance;
    const auto b = shaper.Shape(large, "Coins");
    EXPECT_GT(b[0].advance, smallAdvance) << "the same text in another face is shaped anew";
    EXPECT_EQ(shaper.cachedCount(), 2U);
    // The same address as before means the kept entry was returned, where shaping again could give
    // equal glyphs elsewhere.
    EXPECT_EQ(shaper.Shape(small, "Coins").data(), a.data()) << "kept, not shaped again";

    // Feeds in four times kKeptTexts different strings, twice what the bound allows, so the count
    // stays within it only if older texts are dropped.
    for (size_t i = 0; i < 4 * TextShaper::kKeptTexts; ++i) {
        shaper.Shape(small, std::to_string(i));
        ASSERT_LE(shaper.cachedCount(), 2 * TextShaper::kKeptTexts);
    }
    // The latest texts are still kept: asking again shapes nothing new.
    const size_t kept = shaper.cachedCount();
    const auto latest = shaper.Shape(small, std::to_string(4 * TextShaper::kKeptTexts - 1));
    EXPECT_EQ(shaper.cachedCount(), kept);
    // One glyph per digit of the last number. This holds while 4 * kKeptTexts - 1 has four digits,
    // that is for kKeptTexts from 251 to 2500.
    EXPECT_EQ(latest.size(), 4U);
}

}  // namespace
}  // namespace engine::test
