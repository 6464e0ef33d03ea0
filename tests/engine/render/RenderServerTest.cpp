// The render interface and its back ends: frames run through the Render stage, the null back
// end refuses screenshots and reports the render textures the UI shows, drivers are picked by
// name, and screenshots land as upright PNGs.

#include <gtest/gtest.h>
#include <stdlib.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderDrivers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

// Starting SDL's video on a machine with a display connects to the session bus, and libdbus keeps
// that connection's buffer to the end of the process: not a leak of ours for a sanitizer build to
// count (the GL driver test below starts SDL's video).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus\n";
}

namespace engine::test {
namespace {

// Records, at every late update, how many frames the renderer had drawn by then.
class FrameWitness : public Component {
public:
    std::vector<int64_t> drawnAtLateUpdate;
    void OnLateUpdate() override {
        drawnAtLateUpdate.push_back(World::Current().GetServer<RenderServer>()->framesDrawn());
    }
};

TEST(RenderServerTest, TheNullBackEndStandsInForTheInterfaceAndDrawsAfterTheLateUpdate) {
    World world;
    world.CreateScene("test");
    NullRenderServer& null = world.AddServer(std::make_unique<NullRenderServer>());
    ASSERT_EQ(world.GetServer<RenderServer>(), &null);
    EXPECT_EQ(null.stage(), ServerStage::Render);
    auto& witness = world.CreateGameObject("Witness").AddComponent<FrameWitness>();
    for (int i = 0; i < 3; ++i) {
        world.Step(1.0F / 60);
    }
    EXPECT_EQ(null.framesDrawn(), 3);
    EXPECT_FALSE(null.inFrame());
    // Each frame is drawn once everything has moved, never before the late update.
    EXPECT_EQ(witness.drawnAtLateUpdate, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(null.windowSize(), (WindowSize{1080, 1920}));
    EXPECT_EQ(NullRenderServer(WindowSize{320, 200}).windowSize(), (WindowSize{320, 200}));
}

TEST(RenderServerTest, TheClearColourStartsAsTheSkyAndCanBeChanged) {
    NullRenderServer render;
    EXPECT_EQ(render.clearColor(), Color(0.53F, 0.75F, 0.92F, 1.0F));
    render.SetClearColor({0.0F, 0.0F, 0.0F, 1.0F});
    EXPECT_EQ(render.clearColor(), Color(0.0F, 0.0F, 0.0F, 1.0F));
}

TEST(RenderServerTest, TheLastFrameListsTheUisRawImagesInDrawOrderAndWhichACameraDraws) {
    World world;
    world.CreateScene("test");
    auto& ui = world.AddServer(std::make_unique<UiServer>(world));
    ui.SetScreen({1080, 1920, Rect{0, 0, 1080, 1920}});
    auto& render = world.AddServer(std::make_unique<NullRenderServer>());
    render.SetRenderTexture("Filmed", {64, 64});
    render.SetRenderTexture("Idle", {64, 64});
    world.CreateGameObject("Lens").AddComponent<Camera>().targetTexture = "Filmed";

    GameObject& root = world.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>();
    const auto add = [&](const char* name, const char* texture, Vec2 pos) {
        GameObject& o = world.CreateGameObject(name, &root.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta({100, 50});
        o.AddComponent<RawImage>().SetTexture(texture);
        return &o;
    };
    add("Back", "Idle", {-200, 0});
    root.AddComponent<Image>();  // not a raw image: not listed
    add("Front", "Filmed", {200, 0});
    GameObject* hidden = add("Hidden", "Filmed", {0, 300});
    hidden->SetActive(false);
    world.Step(1.0F / 60);

    const auto& shown = render.lastFrame().uiTextures;
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0].texture, "Idle");
    EXPECT_FALSE(shown[0].drawn);
    EXPECT_EQ(shown[0].screenRect, (Rect{290, 935, 100, 50}));
    EXPECT_EQ(shown[1].texture, "Filmed");
    EXPECT_TRUE(shown[1].drawn);
    EXPECT_EQ(shown[1].screenRect, (Rect{690, 935, 100, 50}));

    // A camera turned off no longer draws its texture.
    world.FindObjectOfType<Camera>()->SetEnabled(false);
    world.Step(1.0F / 60);
    EXPECT_FALSE(render.lastFrame().uiTextures[1].drawn);
}

TEST(RenderServerTest, TheNullBackEndRefusesAScreenshotSayingWhy) {
    test_support::TempDir tmp;
    NullRenderServer render;
    try {
        render.Screenshot(tmp / "shot.png");
        FAIL() << "expected a RenderError";
    } catch (const RenderError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("shot.png"), std::string::npos) << message;
        EXPECT_NE(message.find("null render driver draws no pixels"), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "shot.png"));
}

TEST(RenderDriversTest, DriversArePickedByNameAndAnUnknownNameListsTheValidOnes) {
    EXPECT_EQ(RenderDrivers::Names(), (std::vector<std::string>{"gl", "null"}));
    EXPECT_EQ(RenderDrivers::Create("null")->driverName(), "null");
    try {
        RenderDrivers::Create("vulkan");
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "unknown render driver \"vulkan\" (valid: gl, null)");
    }
}

using test_support::ScopedEnv;

TEST(RenderDriversTest, TheGlDriverWithoutADisplayRaisesARenderError) {
    const ScopedEnv noVideo("SDL_VIDEODRIVER", "no-such-video-driver");
    try {
        RenderDrivers::Create("gl");
        FAIL() << "expected a RenderError";
    } catch (const RenderError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("No display: ", 0), 0U) << e.what();
    }
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

Picture ReadPng(const std::filesystem::path& path) {
    Picture p;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (data != nullptr) {
        p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}

TEST(PngWriterTest, RowsReadBottomUpAreWrittenTopRowFirst) {
    test_support::TempDir tmp;
    // Two by three, bottom row first, as glReadPixels hands them over: red, green, blue rows.
    const std::vector<uint8_t> bottomUp = {
        255, 0,   0,   255, 255, 0,   0,   255,  // bottom: red
        0,   255, 0,   255, 0,   255, 0,   255,  // middle: green
        0,   0,   255, 255, 0,   0,   255, 128,  // top: blue, the last pixel half transparent
    };
    WritePngBottomUp(tmp / "shot.png", {2, 3}, bottomUp);
    const Picture p = ReadPng(tmp / "shot.png");
    ASSERT_EQ(p.width, 2);
    ASSERT_EQ(p.height, 3);
    const std::vector<uint8_t> topDown = {
        0,   0,   255, 255, 0,   0,   255, 128,  // blue
        0,   255, 0,   255, 0,   255, 0,   255,  // green
        255, 0,   0,   255, 255, 0,   0,   255,  // red
    };
    EXPECT_EQ(p.rgba, topDown);
}

TEST(PngWriterTest, AMismatchedSizeOrAnUnwritablePathIsARenderError) {
    test_support::TempDir tmp;
    const std::vector<uint8_t> onePixel = {1, 2, 3, 4};
    EXPECT_THROW(WritePngBottomUp(tmp / "a.png", {2, 1}, onePixel), RenderError);
    EXPECT_THROW(WritePngBottomUp(tmp / "a.png", {0, 0}, {}), RenderError);
    EXPECT_THROW(WritePngBottomUp(tmp / "no-such-folder" / "a.png", {1, 1}, onePixel), RenderError);
    EXPECT_FALSE(std::filesystem::exists(tmp / "a.png"));
}

}  // namespace
}  // namespace engine::test
