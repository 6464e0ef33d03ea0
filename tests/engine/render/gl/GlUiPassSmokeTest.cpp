// The UI pass in a real window on a private X server: a sliced panel, a button sprite and a
// label are drawn over the frame where the layout puts them, and a raw image shows what a
// camera drew into a render texture, covering what came before it and covered by what comes
// after.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderServer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServer.h"
#include "tests/support/LeakCheckPause.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

// The system's GL driver keeps a few blocks to the end of the process, which the leak check of a
// sanitizer build would count against this program; only leaks from inside the driver and the
// X libraries are let through, every other check stays on.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libGLX_mesa\nleak:libX11\nleak:libxcb\n"
           "leak:libdbus\nleak:libglapi\n";
}

namespace engine::test {
namespace {

using test_support::LeakCheckPause;

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // A pixel by UI coordinates: origin at the lower left.
    const uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    }
};

GameObject& Box(World& world, GameObject& parent, const char* name, Vec2 pos, Vec2 size) {
    GameObject& o = world.CreateGameObject(name, &parent.transform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return o;
}

Shot Load(const std::filesystem::path& file) {
    Shot shot;
    int channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 4);
    if (data != nullptr) {
        shot.rgba.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 4);
        stbi_image_free(data);
    }
    return shot;
}

// An unlit red box in front of the default camera position.
void RedBox(World& world) {
    GameObject& box = world.CreateGameObject("Box");
    box.transform().SetPosition({0, 0, 3});
    box.AddComponent<MeshFilter>().shape = MeshShape::Box;
    auto& boxRenderer = box.AddComponent<MeshRenderer>();
    boxRenderer.material.color = {1.0F, 0.0F, 0.0F, 1.0F};
    boxRenderer.material.lit = false;
}

// A world with the shipped resources, the UI server and a 540x960 GL window on a private X
// server, its UI screen the window; skipped where no X server or GL window can start.
class GlUiWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x11.ok()) {
            GTEST_SKIP() << "no X server for a window: " << x11.reason();
        }
        world.CreateScene("test");
        world.AddServer(std::make_unique<Resources>(
            std::filesystem::path(VARNOLT_BINARY_DIR) / "resources", registry));
        ui = &world.AddServer(std::make_unique<UiServer>(world));
        std::unique_ptr<GlRenderServer> gl;
        try {
            gl = std::make_unique<GlRenderServer>(GlWindowSettings{
                std::string("Varnolt ") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                {540, 960}});
        } catch (const RenderError& e) {
            GTEST_SKIP() << "no OpenGL window on " << x11.display() << ": " << e.what();
        }
        render = &world.AddServer(std::move(gl));
        size = render->windowSize();
        ui->SetScreen(
            {size.width, size.height,
             Rect{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)}});
    }

    const test_support::X11Session x11;
    // The GL driver keeps a few blocks it allocates while it compiles and draws for the life of
    // the process, and it is unloaded before the leak check could name it; so nothing allocated
    // while these tests draw is counted. The UI pass's own code runs under the leak check in the
    // headless render tests.
    [[maybe_unused]] const LeakCheckPause pause{};
    TypeRegistry registry;
    World world;
    UiServer* ui = nullptr;
    GlRenderServer* render = nullptr;
    WindowSize size{};
};

TEST_F(GlUiWindowTest, PanelButtonAndLabelAreDrawnWhereTheLayoutPutsThem) {
    GameObject& root = world.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>();
    auto& panel = Box(world, root, "Panel", {0, 100}, {900, 1300}).AddComponent<Image>();
    panel.SetSprite("UI/Sprites/panel");
    panel.SetType(ImageType::Sliced);
    GameObject& buttonObject = Box(world, root, "Button", {0, -300}, {640, 220});
    auto& button = buttonObject.AddComponent<Image>();
    button.SetSprite("UI/Sprites/button_normal");
    button.SetType(ImageType::Sliced);
    GameObject& labelObject = Box(world, buttonObject, "Label", {0, 8}, {600, 180});
    auto& label = labelObject.AddComponent<Text>();
    label.SetText("PLAY");
    label.SetFontSize(96);
    label.SetColor({1.0F, 1.0F, 1.0F, 1.0F});
    auto& coin = Box(world, root, "Coin", {0, 450}, {256, 256}).AddComponent<Image>();
    coin.SetSprite("UI/Sprites/icon_coin");

    test_support::TempDir tmp;
    const char* keep = ::getenv("VARNOLT_KEEP_SCREENSHOT");
    const std::filesystem::path file =
        keep != nullptr ? std::filesystem::path(keep) : tmp / "ui.png";
    render->Screenshot(file);
    world.Step(1.0F / 60);
    ASSERT_TRUE(std::filesystem::exists(file));

    const Shot shot = Load(file);
    ASSERT_FALSE(shot.rgba.empty());
    ASSERT_EQ(shot.width, size.width);

    // The canvas matches width and height halfway; this window has the reference's aspect.
    const float scale = static_cast<float>(size.width) / 1080.0F;
    const auto near = [](const uint8_t* p, int r, int g, int b) {
        return std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12;
    };
    const auto toPixel = [&](float canvasX, float canvasY) {
        return std::pair{static_cast<int>((540 + canvasX) * scale),
                         static_cast<int>((960 + canvasY) * scale)};
    };
    // The panel's cream face inside its sliced border, above the button.
    const auto [px, py] = toPixel(-300, 300);
    EXPECT_TRUE(near(shot.At(px, py), 0xFF, 0xF6, 0xE0))
        << int(shot.At(px, py)[0]) << "," << int(shot.At(px, py)[1]) << ","
        << int(shot.At(px, py)[2]);
    // The button's orange face beside the label's text.
    const auto [bx, by] = toPixel(-270, -290);
    EXPECT_TRUE(near(shot.At(bx, by), 0xFF, 0x9F, 0x2E))
        << int(shot.At(bx, by)[0]) << "," << int(shot.At(bx, by)[1]) << ","
        << int(shot.At(bx, by)[2]);
    // The label's white text inside its rectangle.
    int white = 0;
    const auto [lx0, ly0] = toPixel(-300, -300 + 8 - 90);
    const auto [lx1, ly1] = toPixel(300, -300 + 8 + 90);
    for (int y = ly0; y < ly1; ++y) {
        for (int x = lx0; x < lx1; ++x) {
            white += near(shot.At(x, y), 255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 200);
    // Outside the panel the sky shows through.
    const auto [sx, sy] = toPixel(-530, 900);
    EXPECT_TRUE(near(shot.At(sx, sy), 135, 191, 235));
}

TEST_F(GlUiWindowTest, ARawImageShowsTheCamerasTextureInSiblingOrder) {
    // A red box seen by a camera over green, filmed into a texture; no camera draws the window.
    render->SetRenderTexture("Film", {64, 64});
    auto& lens = world.CreateGameObject("Lens").AddComponent<Camera>();
    lens.targetTexture = "Film";
    lens.backgroundColor = {0.0F, 1.0F, 0.0F, 1.0F};
    RedBox(world);

    // The same far away through a see-through background, as an icon is filmed.
    render->SetRenderTexture("Icon", {32, 32});
    auto& iconLens = world.CreateGameObject("IconLens").AddComponent<Camera>();
    iconLens.targetTexture = "Icon";
    iconLens.backgroundColor = {0.0F, 0.0F, 0.0F, 0.0F};
    iconLens.transform().SetPosition({100, 0, 0});
    GameObject& iconBox = world.CreateGameObject("IconBox");
    iconBox.transform().SetPosition({100, 0, 3});
    iconBox.AddComponent<MeshFilter>().shape = MeshShape::Box;
    auto& iconRenderer = iconBox.AddComponent<MeshRenderer>();
    iconRenderer.material.color = {1.0F, 0.0F, 0.0F, 1.0F};
    iconRenderer.material.lit = false;

    GameObject& root = world.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>();
    Box(world, root, "Under", {0, 0}, {600, 600}).AddComponent<Image>().SetColor({1, 1, 0, 1});
    Box(world, root, "Film", {0, 0}, {400, 400}).AddComponent<RawImage>().SetTexture("Film");
    Box(world, root, "Over", {150, 0}, {100, 400}).AddComponent<Image>().SetColor({0, 0, 1, 1});
    Box(world, root, "Icon", {-250, -250}, {80, 80}).AddComponent<RawImage>().SetTexture("Icon");

    test_support::TempDir tmp;
    const char* keep = ::getenv("VARNOLT_KEEP_RAW_SCREENSHOT");
    const std::filesystem::path file =
        keep != nullptr ? std::filesystem::path(keep) : tmp / "raw.png";
    render->Screenshot(file);
    world.Step(1.0F / 60);
    const Shot shot = Load(file);
    ASSERT_EQ(shot.width, size.width);

    const float scale = static_cast<float>(size.width) / 1080.0F;
    const auto at = [&](float canvasX, float canvasY) {
        const uint8_t* p = shot.At(static_cast<int>((540 + canvasX) * scale),
                                   static_cast<int>((960 + canvasY) * scale));
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto near = [](std::array<int, 3> p, int r, int g, int b) {
        return std::abs(p[0] - r) <= 16 && std::abs(p[1] - g) <= 16 && std::abs(p[2] - b) <= 16;
    };
    const auto show = [](std::array<int, 3> p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    // The box in the middle of the image, the camera's background along its top (its sky
    // fades to the horizon lower down).
    EXPECT_TRUE(near(at(0, 0), 255, 0, 0)) << show(at(0, 0));
    const auto green = [](std::array<int, 3> p) { return p[1] > 200 && p[1] > p[0] + p[2] + 60; };
    EXPECT_TRUE(green(at(-185, 185))) << show(at(-185, 185));
    EXPECT_TRUE(green(at(0, 185))) << show(at(0, 185));
    // The later sibling covers the image's right edge; the earlier one shows only around it.
    EXPECT_TRUE(near(at(150, 0), 0, 0, 255)) << show(at(150, 0));
    EXPECT_TRUE(near(at(-250, 0), 255, 255, 0)) << show(at(-250, 0));
    EXPECT_TRUE(near(at(0, 250), 255, 255, 0)) << show(at(0, 250));
    // Through the icon's clear background what lies behind it shows.
    EXPECT_TRUE(near(at(-250, -250), 255, 0, 0)) << show(at(-250, -250));
    EXPECT_TRUE(near(at(-285, -285), 255, 255, 0)) << show(at(-285, -285));
    // Outside everything the window's clear colour.
    EXPECT_TRUE(near(at(-500, 900), 135, 191, 235)) << show(at(-500, 900));
    // The frame lists the image as the null back end would, with the lens drawing its texture.
    ASSERT_EQ(render->lastFrame().uiTextures.size(), 2U);
    EXPECT_TRUE(render->lastFrame().uiTextures[0].drawn);
}

TEST_F(GlUiWindowTest, ACameraThatDrawsOverTheUiShowsItsObjectsOnTopOfAFullScreenPanel) {
    // An effects camera that keeps what is under it, looking at a red box.
    auto& effects = world.CreateGameObject("Effects").AddComponent<Camera>();
    effects.clearColor = false;
    RedBox(world);
    // A yellow panel over the whole screen, as a result screen's.
    GameObject& root = world.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>();
    Box(world, root, "Panel", {0, 0}, {1080, 1920}).AddComponent<Image>().SetColor({1, 1, 0, 1});

    test_support::TempDir tmp;
    const auto middle = [&](const char* name) {
        const std::filesystem::path file = tmp / name;
        render->Screenshot(file);
        world.Step(1.0F / 60);
        const Shot shot = Load(file);
        const uint8_t* p = shot.At(shot.width / 2, shot.height / 2);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto show = [](std::array<int, 3> p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    const std::array<int, 3> under = middle("under.png");
    EXPECT_TRUE(under[0] > 200 && under[1] > 200 && under[2] < 60) << show(under);
    effects.drawOverUi = true;
    const std::array<int, 3> over = middle("over.png");
    EXPECT_TRUE(over[0] > 200 && over[1] < 60 && over[2] < 60) << show(over);
}

}  // namespace
}  // namespace engine::test
