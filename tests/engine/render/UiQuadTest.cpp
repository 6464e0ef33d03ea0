// The UI pass's quad building, without a GPU: fills cut the quad, sliced images make nine cells,
// text wraps and aligns inside its label from glyphs in the atlas, a missing sprite draws
// its colour and is reported once, and raw images show the render textures cameras drew, each
// further texture a draw of its own in the UI's order. A steady frame allocates nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/UiQuadBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServer.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LogCapture.h"

namespace engine::test {
namespace {

// The area the batch's triangles cover (the second triangle of a fan quad is degenerate).
float CoveredArea(const UiBatch& b) {
    float area = 0.0F;
    // Three indices make a triangle. Areas are summed without regard to overlap, so a region
    // covered twice counts twice.
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        const UiVertex& p = b.vertices[b.indices[i]];
        const UiVertex& q = b.vertices[b.indices[i + 1]];
        const UiVertex& r = b.vertices[b.indices[i + 2]];
        // Half the absolute cross product of two edges, so winding does not matter and a
        // degenerate triangle adds 0. Corners (0,0), (100,0) and (100,50) give |100 * 50 - 100 *
        // 0| / 2 = 2500, half of a 100 x 50 rectangle.
        area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5F;
    }
    return area;
}

// Starts inside out, so that the first vertex replaces all four values. With no vertices it stays
// that way, and callers check for an empty batch separately.
struct Bounds {
    float x0 = 1e9F, y0 = 1e9F, x1 = -1e9F, y1 = -1e9F;
};
// The box around the vertices from firstVertex to the end. Passing 4 leaves out the first quad.
Bounds BoundsOf(const UiBatch& b, size_t firstVertex = 0) {
    Bounds out;
    for (size_t i = firstVertex; i < b.vertices.size(); ++i) {
        out.x0 = std::min(out.x0, b.vertices[i].x);
        out.y0 = std::min(out.y0, b.vertices[i].y);
        out.x1 = std::max(out.x1, b.vertices[i].x);
        out.y1 = std::max(out.y1, b.vertices[i].y);
    }
    return out;
}

// The fill holds the method, the amount from 0 to 1, the origin and whether it turns clockwise.
// What an origin number means depends on the method: 0 is the left for Horizontal and the bottom
// for Vertical.
struct FillCase {
    const char* name;
    FillSettings fill;
    float area;  // of the 100 x 50 rectangle at (10, 20)
    Bounds bounds;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

// Area alone would accept a piece of the right size in the wrong place, so the bounds are compared
// too, and the texture coordinates show that the image is cut rather than squeezed.
TEST_P(FillTest, FillAmountCutsTheQuadFromItsOrigin) {
    const FillCase& c = GetParam();
    UiBatch batch;
    const Rect rect{10, 20, 100, 50};
    // The texture range runs from 0 to 1 over the whole rectangle, so a vertex's expected
    // coordinate is simply its fraction of the way across.
    AddFilledRect(batch, rect, {{0, 0}, {1, 1}}, Color{1.0F}, UiTexture::Sprite, c.fill);
    EXPECT_NEAR(CoveredArea(batch), c.area, 0.5F);
    if (c.area > 0) {
        const Bounds b = BoundsOf(batch);
        EXPECT_NEAR(b.x0, c.bounds.x0, 0.01F);
        EXPECT_NEAR(b.y0, c.bounds.y0, 0.01F);
        EXPECT_NEAR(b.x1, c.bounds.x1, 0.01F);
        EXPECT_NEAR(b.y1, c.bounds.y1, 0.01F);
        // Texture coordinates follow the cut: each vertex samples where it stands.
        for (const UiVertex& v : batch.vertices) {
            EXPECT_NEAR(v.u, (v.x - rect.x) / rect.width, 1e-4F);
            EXPECT_NEAR(v.v, (v.y - rect.y) / rect.height, 1e-4F);
        }
    } else {
        // A fill of nothing must add no vertices at all, not a quad of zero size.
        EXPECT_TRUE(batch.vertices.empty());
    }
}

// A quarter from the left keeps 25 of 100 pixels, x 10 to 35, and 25 * 50 = 1250. From the right
// the same strip is 85 to 110. Vertical 0.4 keeps 20 of 50 rows: 100 * 20 = 2000. The radial sweep
// is scaled to the rectangle's shape: half of Radial90 cuts along the diagonal, giving 2500 and
// the full bounds, where a true 45 degree cut from that corner would split 100 x 50 into 1250 and
// 3750.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{
            "HorizontalFromLeft", {FillMethod::Horizontal, 0.25F, 0, true}, 1250, {10, 20, 35, 70}},
        FillCase{"HorizontalFromRight",
                 {FillMethod::Horizontal, 0.25F, 1, true},
                 1250,
                 {85, 20, 110, 70}},
        FillCase{
            "VerticalFromBottom", {FillMethod::Vertical, 0.4F, 0, true}, 2000, {10, 20, 110, 40}},
        FillCase{"VerticalFromTop", {FillMethod::Vertical, 0.4F, 1, true}, 2000, {10, 50, 110, 70}},
        FillCase{"Empty", {FillMethod::Horizontal, 0.0F, 0, true}, 0, {}},
        FillCase{"Full360", {FillMethod::Radial360, 1.0F, 0, true}, 5000, {10, 20, 110, 70}},
        // From the bottom, clockwise: a quarter turn covers the lower left quarter.
        FillCase{"Radial360QuarterClockwise",
                 {FillMethod::Radial360, 0.25F, 0, true},
                 1250,
                 {10, 20, 60, 45}},
        FillCase{"Radial360QuarterCounterClockwise",
                 {FillMethod::Radial360, 0.25F, 0, false},
                 1250,
                 {60, 20, 110, 45}},
        FillCase{"Radial360Half", {FillMethod::Radial360, 0.5F, 0, true}, 2500, {10, 20, 60, 70}},
        FillCase{"Radial180HalfFromBottom",
                 {FillMethod::Radial180, 0.5F, 0, true},
                 2500,
                 {10, 20, 60, 70}},
        FillCase{"Radial90HalfFromLowerLeft",
                 {FillMethod::Radial90, 0.5F, 0, true},
                 2500,
                 {10, 20, 110, 70}}),
    [](const auto& info) { return std::string(info.param.name); });

// Borders are given as left, bottom, right, top, in pixels for the rectangle and as fractions of
// the region for the texture. In x the cuts are at 10 and 300 - 30 = 270, in y at 20 and 200 - 40
// = 160.
TEST(NineSliceTest, CornersKeepTheirSizeEdgesAndCentreStretch) {
    const Rect rect{0, 0, 300, 200};
    const UvRect uv{{0.0F, 1.0F}, {0.5F, 0.5F}};  // a region of an atlas, bottom row at min
    const auto cells = NineSlice(rect, uv, {10, 20, 30, 40}, {0.1F, 0.2F, 0.3F, 0.4F});
    const float xs[4] = {0, 10, 270, 300};
    const float ys[4] = {0, 20, 160, 200};
    // The region is 0.5 wide, so the left border of 0.1 ends at 0.05 and the right one of 0.3
    // starts at 0.5 - 0.15 = 0.35.
    const float us[4] = {0.0F, 0.05F, 0.35F, 0.5F};
    // v falls as y rises: from 1.0 the bottom border takes 0.2 * 0.5, down to 0.9, and the top one
    // starts at 0.5 + 0.4 * 0.5 = 0.7.
    const float vs[4] = {1.0F, 0.9F, 0.7F, 0.5F};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Cells are stored row by row from the bottom, left to right within a row, so cell 0
            // is the lower left corner.
            const SliceCell& c = cells[static_cast<size_t>(row * 3 + col)];
            SCOPED_TRACE(::testing::Message() << "row " << row << " col " << col);
            EXPECT_EQ(c.rect,
                      (Rect{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}));
            EXPECT_NEAR(c.uv.min.x, us[col], 1e-6F);
            EXPECT_NEAR(c.uv.max.x, us[col + 1], 1e-6F);
            EXPECT_NEAR(c.uv.min.y, vs[row], 1e-6F);
            EXPECT_NEAR(c.uv.max.y, vs[row + 1], 1e-6F);
        }
    }
}

// Borders of 10 and 30 need 40 pixels where there are 20, so both are halved to 5 and 15. The
// middle column is left with no width, and the right one starts at 5, so the corners meet without
// overlapping.
TEST(NineSliceTest, BordersWiderThanTheRectangleShrinkInProportion) {
    const auto cells = NineSlice({0, 0, 20, 100}, {}, {10, 0, 30, 0}, {0.25F, 0, 0.25F, 0});
    EXPECT_FLOAT_EQ(cells[0].rect.width, 5.0F);
    EXPECT_FLOAT_EQ(cells[1].rect.width, 0.0F);
    EXPECT_FLOAT_EQ(cells[2].rect.width, 15.0F);
    EXPECT_FLOAT_EQ(cells[2].rect.x, 5.0F);
}

// A canvas the size of its reference resolution, so canvas units are pixels.
class UiQuadBuilderTest : public ::testing::Test {
protected:
    // The canvas object must exist before Box or Label is called, since they hang their objects
    // under it. The screen and its safe area are the same full rectangle.
    void SetUp() override {
        world.CreateScene("test");
        ui = &world.AddServer(std::make_unique<UiServer>(world));
        ui->SetScreen({1080, 1920, Rect{0, 0, 1080, 1920}});
        GameObject& root = world.CreateGameObject("Canvas");
        root.AddComponent<Canvas>();
        root.AddComponent<RectTransform>();
        canvasObject = &root;
    }

    // Adds a child of the canvas. Position {0, 0} is the centre of the screen, and children made
    // later are drawn later, which the tests of draw order depend on.
    GameObject& Box(const std::string& name, Vec2 pos, Vec2 size) {
        GameObject& o = world.CreateGameObject(name, &canvasObject->transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return o;
    }
    // Labels sit at the centre, so a second one in the same test lies over the first unless that
    // one is switched off.
    Text& Label(const std::string& text, Vec2 size, TextAnchor alignment, int fontSize = 40) {
        auto& t = Box("Label", {0, 0}, size).AddComponent<Text>();
        t.SetText(text);
        t.SetAlignment(alignment);
        t.SetFontSize(fontSize);
        return t;
    }
    // One frame's work: the UI server lists what to draw and the builder turns the list into
    // quads. The list and the batch are members, so a later call can reuse their storage. Each
    // call replaces the batch's contents rather than adding to them.
    void Build() {
        ui->BuildDrawList(items);
        builder.Build(items, batch);
    }
    // The label's rectangle in pixels (the canvas is 1080 x 1920, the box is centred).
    static Rect Centred(Vec2 size) { return {540 - size.x / 2, 960 - size.y / 2, size.x, size.y}; }

    // Turns a resource path and an extension into a file under the build folder's resources, or
    // nothing when there is no such file. Sprites and fonts are both found through it.
    static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                       std::string_view ext) {
        std::filesystem::path file = std::filesystem::path(VARNOLT_BINARY_DIR) / "resources" /
                                     (std::string(path) + std::string(ext));
        if (!std::filesystem::exists(file)) {
            return std::nullopt;
        }
        return file;
    }

    World world;
    UiServer* ui = nullptr;
    GameObject* canvasObject = nullptr;
    SpriteAtlas sprites{&Locate};
    GlyphAtlas glyphs{[](std::string_view font) { return Locate(font, ".ttf"); }};
    // Declared after the two atlases it is given, because members are constructed in the order of
    // their declaration.
    UiQuadBuilder builder{sprites, glyphs};
    std::vector<UiDrawItem> items;
    UiBatch batch;
};

// Checks the emitted quads against the label's rectangle, then follows their texture coordinates
// back to the atlas pixels to see that a real glyph is there.
TEST_F(UiQuadBuilderTest, TextWrapsInsideItsRectangleAndGlyphsComeFromTheAtlas) {
    const Vec2 size{300, 400};
    Label("The quick brown fox jumps over the lazy dog", size, TextAnchor::UpperLeft);
    Build();
    // The sentence has 35 letters, and its spaces draw nothing.
    ASSERT_GT(batch.quadCount(), 30U);
    const Rect r = Centred(size);
    const Bounds b = BoundsOf(batch);
    // One pixel of leeway on the left, where a glyph's ink may start slightly before the pen.
    EXPECT_GE(b.x0, r.x - 1);
    EXPECT_LE(b.x1, r.x + r.width);
    EXPECT_LE(b.y1, r.y + r.height);
    // More than one line: glyph bottoms lie on several baselines.
    std::vector<float> bottoms;
    for (size_t i = 0; i < batch.vertices.size(); i += 4) {
        bottoms.push_back(std::round(batch.vertices[i].y));
    }
    std::sort(bottoms.begin(), bottoms.end());
    // At size 40, descenders alone cannot spread the glyph bottoms by more than 80 pixels, so
    // several lines are needed to pass.
    EXPECT_GT(bottoms.back() - bottoms.front(), 80.0F);

    // Every glyph quad samples inked pixels of the glyph atlas.
    const AtlasImage& atlas = glyphs.image();
    for (size_t i = 0; i < batch.vertices.size(); i += 4) {
        const UiVertex& lowerLeft = batch.vertices[i];
        const UiVertex& upperRight = batch.vertices[i + 2];
        EXPECT_EQ(lowerLeft.texture, static_cast<float>(UiTexture::Glyph));
        // Texture coordinates times the atlas size give the glyph's edges in atlas pixels.
        const int x0 = static_cast<int>(std::lround(lowerLeft.u * atlas.width()));
        const int x1 = static_cast<int>(std::lround(upperRight.u * atlas.width()));
        // Atlas rows run downwards while the screen's y runs upwards, so the quad's upper vertex
        // gives the first row.
        const int y0 = static_cast<int>(std::lround(upperRight.v * atlas.height()));
        const int y1 = static_cast<int>(std::lround(lowerLeft.v * atlas.height()));
        // The quad is as large as its region in the atlas, one atlas pixel to one screen pixel, so
        // text is not scaled when drawn.
        EXPECT_EQ(x1 - x0, static_cast<int>(std::lround(upperRight.x - lowerLeft.x)));
        EXPECT_EQ(y1 - y0, static_cast<int>(std::lround(upperRight.y - lowerLeft.y)));
        int ink = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // The atlas has one byte of coverage per pixel, and more than half counts as ink.
                ink += atlas.pixels()[static_cast<size_t>(y) * atlas.width() + x] > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0) << "glyph quad " << i / 4;
    }
    // Each glyph and size is rendered once: a second frame adds nothing to the atlas.
    const size_t rendered = glyphs.glyphCount();
    Build();
    EXPECT_EQ(glyphs.glyphCount(), rendered);
}

struct AlignCase {
    const char* name;
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
};

class TextAlignTest : public UiQuadBuilderTest, public ::testing::WithParamInterface<AlignCase> {};

// Measures the four margins between the drawn ink and the label's rectangle, then checks the ones
// its column and row speak for: a small margin at the side aligned to, or two like margins when
// centred.
TEST_P(TextAlignTest, TheLineSitsWhereTheAlignmentPutsIt) {
    const AlignCase& c = GetParam();
    const Vec2 size{600, 300};
    Label("Swim", size, c.anchor);
    Build();
    ASSERT_EQ(batch.quadCount(), 4U);
    const Rect r = Centred(size);
    const Bounds b = BoundsOf(batch);
    const float left = b.x0 - r.x;
    const float right = r.x + r.width - b.x1;
    const float bottom = b.y0 - r.y;
    // y grows upwards, so the space above the text is the rectangle's upper edge less the highest
    // vertex.
    const float top = r.y + r.height - b.y1;
    const float slack = 12.0F;  // side bearings and the space above capitals and below the line
    if (c.column == 0) {
        EXPECT_LT(left, slack);
    } else if (c.column == 2) {
        EXPECT_LT(right, slack);
    } else {
        EXPECT_NEAR(left, right, 4.0F);
    }
    if (c.row == 0) {
        EXPECT_LT(top, slack);
    } else if (c.row == 2) {
        EXPECT_LT(bottom, slack);
    } else {
        // The vertical check is looser than the horizontal one because a line also has room for
        // descenders, which "Swim" does not use.
        EXPECT_NEAR(top, bottom, slack);
    }
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignTest,
                         ::testing::Values(AlignCase{"UpperLeft", TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{"UpperRight", TextAnchor::UpperRight, 2, 0},
                                           AlignCase{"MiddleCenter", TextAnchor::MiddleCenter, 1,
                                                     1},
                                           AlignCase{"LowerLeft", TextAnchor::LowerLeft, 0, 2},
                                           AlignCase{"LowerCenter", TextAnchor::LowerCenter, 1, 2},
                                           AlignCase{"MiddleRight", TextAnchor::MiddleRight, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiQuadBuilderTest, ALineBreaksAtNewlinesAndAWordWiderThanTheLabelIsCut) {
    Label("ab\ncd", {600, 300}, TextAnchor::UpperLeft);
    Build();
    ASSERT_EQ(batch.quadCount(), 4U);
    // "c" starts a line of its own, below "a", at the same left edge.
    EXPECT_LT(batch.vertices[8].y, batch.vertices[0].y - 30);
    // Vertex 8 is the first of the third quad, after four vertices each for "a" and "b".
    EXPECT_NEAR(batch.vertices[8].x, batch.vertices[0].x, 3.0F);

    // Switches off the first label, the canvas's first child, so that the next batch holds the
    // second label's glyphs alone.
    canvasObject->transform().GetChild(0).gameObject().SetActive(false);
    const Vec2 narrow{60, 300};
    Label("Wwwwwwwwww", narrow, TextAnchor::UpperLeft);
    Build();
    const Bounds b = BoundsOf(batch);
    // The label is 60 wide around x = 540, so nothing may reach past 570.
    EXPECT_LE(b.x1, Centred(narrow).x + narrow.x);
    // The ten letters are all drawn: what does not fit is carried on to further lines, not
    // dropped.
    EXPECT_EQ(batch.quadCount(), 10U);
}

// The canvas scale is 540 / 1080 = 0.5, so the 800 x 600 panel covers 400 x 300 pixels and its
// borders shrink by the same factor.
TEST_F(UiQuadBuilderTest, ASlicedSpriteMakesNineCellsScaledWithTheCanvas) {
    // Half the reference size: a border of 48 sprite pixels is 24 screen pixels.
    ui->SetScreen({540, 960, Rect{0, 0, 540, 960}});
    auto& image = Box("Panel", {0, 0}, {800, 600}).AddComponent<Image>();
    image.SetSprite("UI/Sprites/panel");
    image.SetType(ImageType::Sliced);
    Build();
    ASSERT_EQ(batch.quadCount(), 9U);
    EXPECT_EQ(batch.vertices[0].texture, static_cast<float>(UiTexture::Sprite));
    const float x0 = batch.vertices[0].x;
    // The first quad is the lower left cell, and its first two vertices are that cell's lower
    // corners.
    EXPECT_FLOAT_EQ(batch.vertices[1].x - x0, 24.0F);  // the lower left corner's width
    const Bounds b = BoundsOf(batch);
    EXPECT_FLOAT_EQ(b.x1 - b.x0, 400.0F);
    EXPECT_FLOAT_EQ(b.y1 - b.y0, 300.0F);
}

TEST_F(UiQuadBuilderTest, AMissingSpriteDrawsAPlainRectangleOfItsColourAndIsReportedOnce) {
    // Capturing starts before the first Build, which is the one expected to report.
    LogCapture log;
    auto& image = Box("Missing", {0, 0}, {100, 100}).AddComponent<Image>();
    image.SetSprite("UI/Sprites/no_such_sprite");
    image.SetColor({1.0F, 0.0F, 0.0F, 1.0F});
    Build();
    Build();
    ASSERT_EQ(batch.quadCount(), 1U);
    // With no texture to sample, the quad is marked None and shows the image's own colour.
    EXPECT_EQ(batch.vertices[0].texture, static_cast<float>(UiTexture::None));
    EXPECT_EQ(batch.vertices[0].r, 1.0F);
    EXPECT_EQ(batch.vertices[0].g, 0.0F);
    size_t reports = 0;
    for (const auto& line : log.lines()) {
        // Counts lines naming the sprite over two frames. A report on each frame would make 2.
        reports += line.text.find("UI/Sprites/no_such_sprite") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1U);
}

// Mixes sliced sprites, filled sprites and text, so that the quad-making paths a usual screen
// needs are covered by one count.
TEST_F(UiQuadBuilderTest, ASteadyFrameAllocatesNothing) {
    for (int i = 0; i < 20; ++i) {
        auto& image =
            Box("Image" + std::to_string(i), {0, i * 20.0F}, {200, 80}).AddComponent<Image>();
        // Even images are sliced buttons and odd ones are partly filled icons.
        image.SetSprite(i % 2 == 0 ? "UI/Sprites/button_normal" : "UI/Sprites/icon_coin");
        image.SetType(i % 2 == 0 ? ImageType::Sliced : ImageType::Filled);
        image.SetFillAmount(0.6F);
        auto& label =
            Box("Text" + std::to_string(i), {0, i * 20.0F}, {200, 80}).AddComponent<Text>();
        label.SetText("Coins " + std::to_string(i * 37));
    }
    // Two frames to warm up: sprites are looked up, glyphs are rendered into the atlas and the
    // vectors grow to their size. What follows is a frame with nothing new in it.
    Build();
    Build();
    const size_t quads = batch.quadCount();
    // Nothing but Build may stand between the two readings, since the counter would take in any
    // other allocation as well.
    const long before = test_support::AllocationCount();
    Build();
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    EXPECT_EQ(batch.quadCount(), quads);
}

// Raw images look their textures up in a render server; a texture a camera drew has a GL
// texture name, which the test gives by hand since nothing here draws.
class RawImageTest : public UiQuadBuilderTest {
protected:
    // The base part must run first, as it creates the canvas that the raw images are put under.
    void SetUp() override {
        UiQuadBuilderTest::SetUp();
        builder.UseRenderTextures(&render);
    }
    RawImage& Raw(const std::string& name, const std::string& texture, Vec2 pos = {0, 0},
                  Vec2 size = {200, 200}) {
        auto& raw = Box(name, pos, size).AddComponent<RawImage>();
        raw.SetTexture(texture);
        return raw;
    }
    // Registers a render texture under a name and gives it a texture name as if a camera had drawn
    // it. Passing 0 leaves it registered but not drawn.
    void Drawn(const std::string& texture, uint32_t glTexture, WindowSize size = {64, 32}) {
        render.SetRenderTexture(texture, size).glTexture = glTexture;
    }
    NullRenderServer render;
};

// The 200 x 200 box is centred on (540, 960), so it spans 440 to 640 and 860 to 1060. The texture
// is 64 x 32, yet it fills the square, since keeping the aspect was not asked for.
TEST_F(RawImageTest, ADrawnTextureIsStretchedOverTheRectangleTintedAndRightWayUp) {
    Drawn("Cam", 7);
    Raw("Raw", "Cam").SetColor({1.0F, 0.5F, 0.25F, 0.8F});
    Build();
    ASSERT_EQ(batch.quadCount(), 1U);
    // A draw is its first index and the texture it samples: one draw, from index 0, with texture
    // 7.
    ASSERT_EQ(batch.draws, (std::vector<UiDraw>{{0, 7}}));
    const Bounds b = BoundsOf(batch);
    EXPECT_FLOAT_EQ(b.x0, 440.0F);
    EXPECT_FLOAT_EQ(b.y0, 860.0F);
    EXPECT_FLOAT_EQ(b.x1, 640.0F);
    EXPECT_FLOAT_EQ(b.y1, 1060.0F);
    for (const UiVertex& v : batch.vertices) {
        EXPECT_EQ(v.texture, static_cast<float>(UiTexture::Render));
        // The texture's first row is its bottom one, as the screen's: no flip.
        EXPECT_FLOAT_EQ(v.u, (v.x - 440.0F) / 200.0F);
        EXPECT_FLOAT_EQ(v.v, (v.y - 860.0F) / 200.0F);
        EXPECT_EQ((Color{v.r, v.g, v.b, v.a}), (Color{1.0F, 0.5F, 0.25F, 0.8F}));
    }
}

// The texture is scaled until it touches the rectangle on one axis. 64 x 32 in 200 x 200 becomes
// 200 x 100, leaving 50 above and below. 30 x 120 becomes 50 x 200, leaving 75 on each side.
TEST_F(RawImageTest, KeepingTheAspectFitsTheTexturesShapeCentredInTheRectangle) {
    Drawn("Wide", 7, {64, 32});
    Drawn("Tall", 8, {30, 120});
    Raw("Wide", "Wide").SetPreserveAspect(true);
    Raw("Tall", "Tall", {0, 0}, {200, 200}).SetPreserveAspect(true);
    Build();
    ASSERT_EQ(batch.quadCount(), 2U);
    const Bounds wide = BoundsOf(batch);  // both, the wide one spans the width
    EXPECT_FLOAT_EQ(wide.x0, 440.0F);
    EXPECT_FLOAT_EQ(wide.x1, 640.0F);
    // Starts at vertex 4, which skips the wide image's quad.
    const Bounds tall = BoundsOf(batch, 4);
    EXPECT_FLOAT_EQ(tall.x0, 540.0F - 25.0F);
    EXPECT_FLOAT_EQ(tall.x1, 540.0F + 25.0F);
    EXPECT_FLOAT_EQ(tall.y0, 860.0F);
    EXPECT_FLOAT_EQ(tall.y1, 1060.0F);
    // The wide one is 200 x 100, centred.
    EXPECT_FLOAT_EQ(batch.vertices[0].y, 910.0F);
    EXPECT_FLOAT_EQ(batch.vertices[2].y, 1010.0F);
}

// Quads may share a draw only while one render texture serves them all. Going back to an earlier
// texture opens a new draw, because joining the earlier one would put the image beneath what was
// drawn in between.
TEST_F(RawImageTest, TexturesAreSwitchedInDrawOrderSoLaterElementsCoverEarlierOnes) {
    Drawn("Cam", 7);
    Drawn("Other", 9);
    Box("A", {0, 0}, {50, 50}).AddComponent<Image>();
    Raw("Raw1", "Cam");
    Box("B", {0, 0}, {50, 50}).AddComponent<Image>();
    Raw("Raw2", "Other");
    Box("C", {0, 0}, {50, 50}).AddComponent<Image>();
    Raw("Raw3", "Cam");
    Raw("Raw4", "Cam");
    Build();
    ASSERT_EQ(batch.quadCount(), 7U);
    // A, Raw1 and B sample one texture; Raw2 and C the next; Raw3 and Raw4 share the third.
    EXPECT_EQ(batch.draws, (std::vector<UiDraw>{{0, 7}, {18, 9}, {30, 7}}));
    // A quad has six indices, so the draws start at 0, 3 * 6 = 18 and 18 + 2 * 6 = 30.
    EXPECT_EQ(batch.drawCount(), 3U);
    uint32_t total = 0;
    for (size_t i = 0; i < batch.draws.size(); ++i) {
        // The draws must share out the index list without gap or overlap: 18 + 12 + 12 = 42, the
        // indices of seven quads.
        total += batch.IndexCountOf(i);
    }
    EXPECT_EQ(total, batch.indices.size());
    // Within a draw the quads keep the UI's order: B's comes after Raw1's.
    EXPECT_EQ(batch.vertices[batch.indices[6]].texture, static_cast<float>(UiTexture::Render));
    // Index 12 is the first of the third quad, B, which is a plain image inside a draw that has a
    // render texture bound. Its vertices say None, so it needs no draw of its own.
    EXPECT_EQ(batch.vertices[batch.indices[12]].texture, static_cast<float>(UiTexture::None));

    // One more frame before counting, so that storage grown by the first does not show up in the
    // result.
    Build();
    const long before = test_support::AllocationCount();
    Build();
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
}

// An empty list of draws stands for one draw over the whole batch, and a batch without quads
// counts as none.
TEST_F(RawImageTest, WithoutRawImagesTheBatchIsOneDrawAsBefore) {
    Box("A", {0, 0}, {50, 50}).AddComponent<Image>();
    Build();
    EXPECT_TRUE(batch.draws.empty());
    EXPECT_EQ(batch.drawCount(), 1U);
    batch.Clear();
    EXPECT_EQ(batch.drawCount(), 0U);
}

// One reason for a raw image to be left out. The texture "Cam" is registered in each case, while
// imageTexture is the name the image asks for.
struct NothingCase {
    const char* name;
    bool withServer;
    const char* imageTexture;
    uint32_t glTexture;  // of "Cam"; 0: no camera drew it
    float alpha;
};

class RawImageDrawsNothingTest : public RawImageTest,
                                 public ::testing::WithParamInterface<NothingCase> {};

// A plain image lies behind the raw one. The batch must hold that single quad and no list of
// draws, so a raw image that cannot be shown leaves neither a blank rectangle nor an extra draw.
TEST_P(RawImageDrawsNothingTest, AndWhatLiesBehindShowsThrough) {
    const NothingCase& c = GetParam();
    if (!c.withServer) {
        // Takes back the server that SetUp gave to the builder, which must cope with having none.
        builder.UseRenderTextures(nullptr);
    }
    Drawn("Cam", c.glTexture);
    Box("Behind", {0, 0}, {200, 200}).AddComponent<Image>();
    Raw("Raw", c.imageTexture).SetColor({1.0F, 1.0F, 1.0F, c.alpha});
    Build();
    EXPECT_EQ(batch.quadCount(), 1U);
    EXPECT_TRUE(batch.draws.empty());
    EXPECT_EQ(batch.vertices[0].texture, static_cast<float>(UiTexture::None));
}

// NotDrawnYet changes just the texture name to 0 and Transparent just the alpha, from values that
// would otherwise draw, so a failing case points at the condition it is named after.
INSTANTIATE_TEST_SUITE_P(
    Cases, RawImageDrawsNothingTest,
    ::testing::Values(NothingCase{"NoRenderServer", false, "Cam", 7, 1.0F},
                      NothingCase{"NoTextureNamed", true, "", 7, 1.0F},
                      NothingCase{"UnknownTexture", true, "Elsewhere", 7, 1.0F},
                      NothingCase{"NotDrawnYet", true, "Cam", 0, 1.0F},
                      NothingCase{"Transparent", true, "Cam", 7, 0.0F}),
    [](const ::testing::TestParamInfo<NothingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::test
