// The GL back end drawing a small scene on a real display (Xvfb and Mesa's software GL will
// do): colours where the meshes are, the sky elsewhere, shadows, viewports, render textures,
// and its own count of draw calls. Without a display these tests skip.

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderServer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPlan.h"
#include "tests/support/TempDir.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define VARNOLT_LSAN 1
#endif
#endif

namespace engine::test {
namespace {

// Mesa's GL driver is loaded with the context and unloaded with the video subsystem; blocks it
// keeps from its setup, its draws and its teardown show up as leaks of an unknown module that
// no suppression can name. The leak check is off for the life of a GL world (as the app test
// of the GL screenshot turns it off for its game); the scene code it runs is the same the null
// back end's tests check with leaks on.
class DriverAllocationsIgnored {
public:
    DriverAllocationsIgnored() {
#ifdef VARNOLT_LSAN
        __lsan_disable();
#endif
    }
    ~DriverAllocationsIgnored() {
#ifdef VARNOLT_LSAN
        __lsan_enable();
#endif
    }
    DriverAllocationsIgnored(const DriverAllocationsIgnored&) = delete;
    DriverAllocationsIgnored& operator=(const DriverAllocationsIgnored&) = delete;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    int luminance() const { return (r * 3 + g * 6 + b) / 10; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first, as in the PNG

    // x, y in screen pixels with the origin at the lower left, as cameras give them.
    Rgb At(const Vec3& screen) const {
        const int x = static_cast<int>(screen.x);
        const int y = height - 1 - static_cast<int>(screen.y);
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Image ReadImage(const std::filesystem::path& path) {
    Image image;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (data != nullptr) {
        image.rgba.assign(data, data + static_cast<size_t>(image.width) * image.height * 4);
        stbi_image_free(data);
    }
    return image;
}

class GlSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            render = &world.AddServer(
                std::make_unique<GlRenderServer>(GlWindowSettings{"GL scene test", {320, 240}}));
        } catch (const RenderError& e) {
            GTEST_SKIP() << "No display for the GL back end (" << e.what()
                         << "); run the tests under xvfb-run to draw";
        }
        world.CreateScene("test");
        // A sun from +x straight across, so the box's shadow lies beside it in plain view.
        render->sky().sunDirection = {1.0F, -1.0F, 0.0F};
        render->sky().fogStart = 500.0F;
        render->sky().fogEnd = 1000.0F;
        Add("Ground", MeshShape::Box, {0, -0.5F, 10}, {40, 1, 40}, {0.6F, 0.6F, 0.6F, 1});
        box = &Add("Box", MeshShape::Box, {0, 0.5F, 6}, {1, 1, 1}, {0.9F, 0.1F, 0.1F, 1});
        camera = &world.CreateGameObject("Camera").AddComponent<Camera>();
        camera->transform().SetPosition({0, 3, 0});
        camera->transform().SetEulerAngles({20, 0, 0});  // looking down at the box
        camera->backgroundColor = {0.2F, 0.4F, 0.9F, 1};
    }

    MeshRenderer& Add(const std::string& name, MeshShape shape, const Vec3& at, const Vec3& size,
                      const Color& color) {
        GameObject& o = world.CreateGameObject(name);
        o.transform().SetPosition(at);
        auto& filter = o.AddComponent<MeshFilter>();
        filter.shape = shape;
        filter.size = size;
        auto& renderer = o.AddComponent<MeshRenderer>();
        renderer.material.color = color;
        return renderer;
    }

    // Draws a few frames and returns the last one as the window showed it.
    Image Shoot(const std::string& name) {
        world.Step(1.0F / 60);
        const std::filesystem::path path =
            std::filesystem::path(VARNOLT_BINARY_DIR) / "tests" / (name + ".png");
        render->Screenshot(path);
        world.Step(1.0F / 60);
        return ReadImage(path);
    }

    Vec3 ScreenOf(const Vec3& world3d) const {
        return camera->WorldToScreenPoint(world3d, render->windowSize());
    }

    const DriverAllocationsIgnored _driver;  // first in, last out: around the world's whole life
    World world;
    GlRenderServer* render = nullptr;
    MeshRenderer* box = nullptr;
    Camera* camera = nullptr;
};

TEST_F(GlSceneTest, TheBoxShowsItsColourOverASkyAndCastsAShadowOnTheGround) {
    const Image image = Shoot("gl-scene");
    ASSERT_EQ(image.width, render->windowSize().width);

    // The top takes the sun; the front faces away from it and has the ambient light alone.
    const Rgb boxTop = image.At(ScreenOf({0, 1.0F, 6.0F}));
    EXPECT_GT(boxTop.r, 180) << boxTop;
    EXPECT_GT(boxTop.r, boxTop.g * 3) << boxTop;
    EXPECT_GT(boxTop.r, boxTop.b * 3) << boxTop;
    const Rgb boxFront = image.At(ScreenOf({0, 0.5F, 5.5F}));
    EXPECT_GT(boxFront.r, 60) << boxFront;
    EXPECT_LT(boxFront.r, boxTop.r * 3 / 4) << boxFront;

    // The top row looks high above the horizon: near the camera's background colour.
    const Rgb sky = image.At({static_cast<float>(image.width) / 2, image.height - 1.0F, 0});
    EXPECT_GT(sky.b, 180) << sky;
    EXPECT_GT(sky.b, sky.r + 60) << sky;

    // The sun comes from +x: the ground just beyond the box's +x side is in its shadow.
    const Rgb shadow = image.At(ScreenOf({0.9F, 0.0F, 6.0F}));
    const Rgb lit = image.At(ScreenOf({-1.5F, 0.0F, 6.0F}));
    EXPECT_LT(shadow.luminance(), lit.luminance() * 3 / 4) << shadow << " against " << lit;
    EXPECT_NEAR(lit.r, lit.b, 12) << lit;  // grey ground stays grey
}

TEST_F(GlSceneTest, TheShadowsEdgeFadesSmoothlyIntoTheSunlitGroundWhereTheBoxPutsIt) {
    // The box's top edge at x = 0.5, y = 1 throws its shadow's edge onto the ground at x = 1.5
    // under a sun at 45 degrees; walk the ground across it.
    const Image image = Shoot("gl-scene-penumbra");
    std::vector<int> walk;
    for (float x = 1.0F; x <= 2.0F; x += 0.01F) {
        walk.push_back(image.At(ScreenOf({x, 0.0F, 6.2F})).luminance());
    }
    const int dark = walk.front();
    const int bright = walk.back();
    ASSERT_LT(dark, bright * 3 / 4) << "no shadow where the box should cast it";
    const int margin = (bright - dark) / 8;
    int between = 0;
    size_t firstLit = walk.size();
    for (size_t i = 0; i < walk.size(); ++i) {
        between += walk[i] > dark + margin && walk[i] < bright - margin ? 1 : 0;
        if (firstLit == walk.size() && walk[i] >= bright - margin) {
            firstLit = i;
        }
        if (i > 0) {
            EXPECT_GE(walk[i], walk[i - 1] - 3)
                << "the light dips again at x = " << 1.0F + 0.01F * i;
        }
    }
    EXPECT_GE(between, 3) << "a hard edge: the shadow is not filtered";
    // The light is whole again past the edge, within the filter's reach: a texel of the 1024
    // over the sun's box, three of them wide, stretched by the 45 degrees onto the ground.
    const float litAt = 1.0F + 0.01F * static_cast<float>(firstLit);
    const float texel = render->sky().shadowDistance / 1024.0F;
    EXPECT_GT(litAt, 1.5F);
    EXPECT_LT(litAt, 1.5F + 3.0F * texel * std::sqrt(2.0F));
}

TEST_F(GlSceneTest, ItCountsTheDrawCallsThePlanHoldsAndDrawsOnlyTheLayersAsked) {
    box->gameObject().SetLayer(Layers::kWater);
    world.Step(1.0F / 60);
    RenderPlan plan;
    plan.Build(world, *render);
    EXPECT_EQ(render->drawCallsMade(), plan.drawCalls());
    EXPECT_EQ(render->drawCallsMade(), 1 + 2 + 2);  // sky, two meshes, two shadow casters

    camera->cullingMask = LayerMask::Of(0);
    const Image image = Shoot("gl-scene-masked");
    const Rgb where = image.At(ScreenOf({0, 1.0F, 6.0F}));
    EXPECT_LT(where.r, where.g + 30) << "the box's layer is not drawn, yet " << where;
    EXPECT_EQ(render->drawCallsMade(), 1 + 1 + 1);
}

TEST_F(GlSceneTest, ASecondCameraFillsItsViewportAndACameraIntoATextureLeavesTheWindowAlone) {
    auto& corner = world.CreateGameObject("Corner").AddComponent<Camera>();
    corner.depth = 1;
    corner.viewport = {0.75F, 0.75F, 0.25F, 0.25F};
    corner.cullingMask = LayerMask{0};
    corner.backgroundColor = {0.0F, 1.0F, 0.0F, 1};
    corner.transform().SetEulerAngles({-90, 0, 0});  // straight up: all of it is the top colour

    render->SetRenderTexture("Closeup", {64, 64});
    auto& closeup = world.CreateGameObject("Closeup").AddComponent<Camera>();
    closeup.targetTexture = "Closeup";
    closeup.depth = -1;
    closeup.transform().SetPosition({0, 0.5F, 4.5F});  // a metre from the box's face

    const Image image = Shoot("gl-scene-cameras");
    const Rgb inCorner = image.At({image.width - 2.0F, image.height - 2.0F, 0});
    EXPECT_GT(inCorner.g, 200) << inCorner;
    EXPECT_GT(inCorner.g, inCorner.r + inCorner.b + 100) << inCorner;
    const Rgb besideCorner = image.At({image.width * 0.7F, image.height - 2.0F, 0});
    EXPECT_LT(besideCorner.g, 200) << besideCorner;
    // The box is still drawn by the main camera, not covered by the close-up.
    EXPECT_GT(image.At(ScreenOf({0, 1.0F, 6.0F})).r, 180);

    const RenderTexture* texture = render->FindRenderTexture("Closeup");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->glTexture, 0U);
    std::vector<uint8_t> pixels(64 * 64 * 4);
    glBindTexture(GL_TEXTURE_2D, texture->glTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const size_t middle = (32 * 64 + 32) * 4;
    const Rgb seen{pixels[middle], pixels[middle + 1], pixels[middle + 2]};
    EXPECT_GT(seen.r, 60) << seen;
    EXPECT_GT(seen.r, seen.g * 3) << "the close-up should be all box, not " << seen;
}

TEST_F(GlSceneTest, TheScenesSkyOverheadReplacesScreenCamerasBackgroundsButNotATexturesOne) {
    render->sky().zenithColor = Color{0.9F, 0.3F, 0.1F, 1};
    render->SetRenderTexture("Up", {16, 16});
    auto& up = world.CreateGameObject("Up").AddComponent<Camera>();
    up.targetTexture = "Up";
    up.depth = -1;
    up.cullingMask = LayerMask{0};
    up.backgroundColor = {0.0F, 1.0F, 0.0F, 1};
    up.transform().SetEulerAngles({-90, 0, 0});  // straight up: all of it is the top colour

    const Image image = Shoot("gl-scene-zenith");
    const Rgb top = image.At({static_cast<float>(image.width) / 2, image.height - 1.0F, 0});
    EXPECT_GT(top.r, 180) << "the scene's sky, not the camera's blue, should be overhead: " << top;
    EXPECT_GT(top.r, top.b + 60) << top;

    const RenderTexture* texture = render->FindRenderTexture("Up");
    ASSERT_NE(texture, nullptr);
    std::vector<uint8_t> pixels(16 * 16 * 4);
    glBindTexture(GL_TEXTURE_2D, texture->glTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const size_t middle = (8 * 16 + 8) * 4;
    const Rgb seen{pixels[middle], pixels[middle + 1], pixels[middle + 2]};
    EXPECT_GT(seen.g, 200) << "the texture keeps its own backdrop, not " << seen;
    EXPECT_GT(seen.g, seen.r + seen.b + 100) << seen;

    render->sky().zenithColor.reset();
    const Rgb back = Shoot("gl-scene-zenith-gone")
                         .At({static_cast<float>(image.width) / 2, image.height - 1.0F, 0});
    EXPECT_GT(back.b, back.r + 60)
        << "without a scene sky the camera's own colour returns: " << back;
}

TEST_F(GlSceneTest, SceneryMergedOnceItKeepsStillLooksAsItDidDrawnMeshByMesh) {
    Add("Post", MeshShape::Cylinder, {-2, 0.75F, 8}, {0.6F, 1.5F, 0.6F}, {0.2F, 0.3F, 0.9F, 1});
    const Image apart = Shoot("gl-scene-apart");
    EXPECT_EQ(render->drawCallsMade(), 1 + 3 + 3);
    for (int i = 0; i < RenderPlan::kStillFrames; ++i) {
        world.Step(1.0F / 60);
    }
    const Image merged = Shoot("gl-scene-merged");
    EXPECT_EQ(render->drawCallsMade(), 1 + 1 + 1) << "ground, box and post are one batch";
    ASSERT_EQ(merged.rgba.size(), apart.rgba.size());
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < merged.rgba.size(); ++i) {
        const int d = std::abs(merged.rgba[i] - apart.rgba[i]);
        worst = std::max(worst, d);
        differing += d > 8 ? 1 : 0;
    }
    // Vertices placed on the CPU round a hair differently from the GPU's: a few edge pixels.
    EXPECT_LT(differing, merged.rgba.size() / 500) << "worst channel difference " << worst;
    EXPECT_GT(merged.At(ScreenOf({0, 1.0F, 6.0F})).r, 180) << "the box keeps its own colour";
    const Rgb post = merged.At(ScreenOf({-2, 0.75F, 7.7F}));
    EXPECT_GT(post.b, post.r + 40) << "the post keeps its own colour, not " << post;
}

TEST_F(GlSceneTest, AnUnlitMeshShowsItsOwnColourOnEveryFaceAndInShadowMergedOrNot) {
    // Beside the lit box, in the shadow it casts: a lit mesh there would be dimmed twice over.
    MeshRenderer& flat =
        Add("Flat", MeshShape::Box, {1.2F, 0.4F, 6}, {0.8F, 0.8F, 0.8F}, {0.2F, 0.8F, 0.3F, 1});
    flat.material.lit = false;
    // A second one, so that the two merge into an unlit batch of their own.
    Add("Flat too", MeshShape::Box, {-2, 0.4F, 9}, {0.8F, 0.8F, 0.8F}, {0.2F, 0.8F, 0.3F, 1})
        .material.lit = false;
    const auto expectOwnColour = [&](const Image& image, const char* when) {
        for (const Vec3& point : {Vec3(1.2F, 0.8F, 6.0F), Vec3(1.2F, 0.4F, 5.6F)}) {
            const Rgb seen = image.At(ScreenOf(point));
            EXPECT_NEAR(seen.r, 51, 3) << when << ": " << seen;
            EXPECT_NEAR(seen.g, 204, 3) << when << ": " << seen;
            EXPECT_NEAR(seen.b, 76, 3) << when << ": " << seen;
        }
        const Rgb boxTop = image.At(ScreenOf({0, 1.0F, 6.0F}));
        EXPECT_GT(boxTop.r, 180) << when << ": the lit box beside it keeps its sun, " << boxTop;
        EXPECT_GT(boxTop.r, boxTop.g * 3) << when << ": " << boxTop;
    };
    expectOwnColour(Shoot("gl-scene-unlit"), "drawn on its own");
    for (int i = 0; i < RenderPlan::kStillFrames; ++i) {
        world.Step(1.0F / 60);
    }
    const Image merged = Shoot("gl-scene-unlit-merged");
    EXPECT_EQ(render->drawCallsMade(), 1 + 2 + 2) << "one lit and one unlit batch";
    expectOwnColour(merged, "after merging");
}

TEST_F(GlSceneTest, AGroundThatTakesNoShadowsIsSunlitWhereTheBoxWouldShadeItMergedOrNot) {
    GameObject* ground = world.Find("Ground");
    ASSERT_NE(ground, nullptr);
    ground->GetComponent<MeshRenderer>()->receiveShadows = false;
    // A second one, so that the two merge into a batch of their own, apart from the box's.
    Add("Slab", MeshShape::Box, {-3, 0.05F, 12}, {1, 0.1F, 1}, {0.6F, 0.6F, 0.6F, 1})
        .receiveShadows = false;
    Add("Post", MeshShape::Cylinder, {-2, 0.75F, 8}, {0.6F, 1.5F, 0.6F}, {0.2F, 0.3F, 0.9F, 1});
    const auto expectNoShadow = [&](const Image& image, const char* when) {
        const Rgb shaded = image.At(ScreenOf({0.9F, 0.0F, 6.0F}));
        const Rgb lit = image.At(ScreenOf({-1.5F, 0.0F, 6.0F}));
        EXPECT_NEAR(shaded.luminance(), lit.luminance(), 4) << when << ": " << shaded;
        EXPECT_GT(image.At(ScreenOf({0, 1.0F, 6.0F})).r, 180) << when << ": the box keeps its sun";
    };
    expectNoShadow(Shoot("gl-scene-unshadowed"), "drawn on its own");
    for (int i = 0; i < RenderPlan::kStillFrames; ++i) {
        world.Step(1.0F / 60);
    }
    const Image merged = Shoot("gl-scene-unshadowed-merged");
    EXPECT_EQ(render->drawCallsMade(), 1 + 2 + 2) << "a batch with shadows and one without";
    expectNoShadow(merged, "after merging");
}

// Small round meshes cast from a coarser form of themselves; drawn alone or as copies in one
// call, the shadow must still fall where the mesh stands.
TEST_F(GlSceneTest, RoundMeshesCastTheirShadowsFromTheirCoarserFormAloneOrAsCopies) {
    const auto ball = [&](const std::string& name, float x) {
        MeshRenderer& r =
            Add(name, MeshShape::Sphere, {x, 0.3F, 8}, {1, 1, 1}, {0.9F, 0.8F, 0.1F, 1});
        auto* filter = r.GetComponent<MeshFilter>();
        filter->radius = 0.15F;
        filter->segments = 12;
        return &r;
    };
    const auto expectShadowBeside = [&](const Image& image, float x, const char* when) {
        // The sun at 45 degrees from +x: the shadow of a ball 0.3 up lies 0.3 beyond it.
        const Rgb shadow = image.At(ScreenOf({x + 0.3F, 0.0F, 8.0F}));
        const Rgb lit = image.At(ScreenOf({x - 0.6F, 0.0F, 8.0F}));
        EXPECT_LT(shadow.luminance(), lit.luminance() * 3 / 4)
            << when << ": no shadow beside the ball at x " << x << ": " << shadow;
    };
    ball("Ball", -2.0F);
    const Image alone = Shoot("gl-scene-ball");
    expectShadowBeside(alone, -2.0F, "alone");
    ball("Ball too", -4.0F);
    const Image copies = Shoot("gl-scene-balls");
    expectShadowBeside(copies, -2.0F, "as copies");
    expectShadowBeside(copies, -4.0F, "as copies");
}

TEST_F(GlSceneTest, WaterIsSeenThroughTintedAndItsSurfaceMovesWithTime) {
    // A black slab on the ground under one end of the pool.
    Add("Slab", MeshShape::Box, {-2.5F, 0.05F, 9.5F}, {2, 0.1F, 2}, {0, 0, 0, 1});
    MeshRenderer& water =
        Add("Water", MeshShape::Plane, {0, 0.3F, 9}, {8, 0, 4}, {0.1F, 0.4F, 0.7F, 0.6F});
    water.material.water = true;
    water.gameObject().GetComponent<MeshFilter>()->segments = 16;
    const Vec3 overSlab = ScreenOf({-2.5F, 0.3F, 9.5F});
    const Vec3 overGround = ScreenOf({2.5F, 0.3F, 9.5F});
    const Image first = Shoot("gl-scene-water");
    const Rgb a = first.At(overGround);
    EXPECT_GT(a.b, a.r + 30) << "water should be tinted blue, not " << a;
    EXPECT_LT(first.At(overSlab).luminance(), a.luminance() * 85 / 100)
        << "the slab should show through the water";
    for (int i = 0; i < 40; ++i) {
        world.Step(1.0F / 60);
    }
    const Rgb b = Shoot("gl-scene-water-later").At(overGround);
    EXPECT_NE(a.luminance(), b.luminance()) << a << " then " << b;
}

// Water is one-sided: from behind, its pixels are the ground's own, while a transparent mesh
// still tints from both sides and a mirrored water plane still faces up.
TEST_F(GlSceneTest, WaterIsDrawnFromTheSideItFacesOnlyAndATransparentMeshFromBoth) {
    const Color tint{0.1F, 0.4F, 0.7F, 0.6F};
    const auto addPlane = [&](const std::string& name, float x) -> MeshRenderer& {
        return Add(name, MeshShape::Plane, {x, 0.3F, 9.5F}, {1.5F, 0, 1.5F}, tint);
    };
    MeshRenderer& upsideDown = addPlane("Upside-down water", -3.0F);
    upsideDown.material.water = true;
    upsideDown.transform().SetEulerAngles({180, 0, 0});
    MeshRenderer& glass = addPlane("Upside-down glass", -1.0F);
    glass.material.transparent = true;
    glass.transform().SetEulerAngles({180, 0, 0});
    MeshRenderer& mirrored = addPlane("Mirrored water", 1.0F);
    mirrored.material.water = true;
    mirrored.transform().SetLocalScale({-1, 1, 1});
    const Image image = Shoot("gl-scene-water-sides");
    // The bare ground mirrored across the view: what lies behind the upside-down water.
    const Rgb ground = image.At(ScreenOf({3.0F, 0.3F, 9.5F}));
    const Rgb underWater = image.At(ScreenOf({-3.0F, 0.3F, 9.5F}));
    EXPECT_NEAR(underWater.r, ground.r, 3) << underWater << " beside bare ground " << ground;
    EXPECT_NEAR(underWater.g, ground.g, 3) << underWater << " beside bare ground " << ground;
    EXPECT_NEAR(underWater.b, ground.b, 3) << underWater << " beside bare ground " << ground;
    for (const float x : {-1.0F, 1.0F}) {
        const Rgb seen = image.At(ScreenOf({x, 0.3F, 9.5F}));
        EXPECT_GT(seen.b, seen.r + 30) << "at x " << x << ": " << seen << " over " << ground;
    }
}

// Copies of the box drawn by one call each stand where they are, in their own colour, lit by
// their own turn and with their own shadow: a copy given another's place, colour or normals,
// or drawn into the shadow map at the wrong place, shows.
TEST_F(GlSceneTest, CopiesDrawnTogetherEachShowTheirOwnPlaceColourLightAndShadow) {
    struct Copy {
        float x, z;
        float size;  // each size a mesh of its own, its copies a run of their own
        Color color;
        bool tipped;  // turned over a quarter about x: its top is what was a side
    };
    const std::vector<Copy> copies = {{-3.5F, 10, 1, {0.1F, 0.9F, 0.1F, 1}, false},
                                      {0.0F, 10, 1, {0.1F, 0.1F, 0.9F, 1}, true},
                                      {3.5F, 10, 1, {0.9F, 0.9F, 0.1F, 1}, false},
                                      {-2.0F, 14, 0.7F, {0.9F, 0.1F, 0.9F, 1}, false},
                                      {2.0F, 14, 0.7F, {0.1F, 0.9F, 0.9F, 1}, true}};
    for (const Copy& c : copies) {
        MeshRenderer& r =
            Add("Copy", MeshShape::Box, {c.x, c.size / 2, c.z}, {c.size, c.size, c.size}, c.color);
        if (c.tipped) {
            r.transform().SetEulerAngles({90, 0, 0});
        }
    }
    const Image image = Shoot("gl-scene-copies");
    // Sky, the ground, a run of the four big boxes and one of the two small; their shadows.
    EXPECT_EQ(render->drawCallsMade(), 1 + 3 + 3);
    for (const Copy& c : copies) {
        const Rgb top = image.At(ScreenOf({c.x, c.size, c.z}));
        const Vec3 want = Vec3(c.color) * 255.0F;
        // Sunlit: its strongest channel well above the three quarters of it the ambient light
        // alone would leave.
        EXPECT_GT(std::max({top.r, top.g, top.b}), 160) << "copy at x " << c.x << ": " << top;
        EXPECT_NEAR(top.r * want.g, top.g * want.r, 255.0F * 40) << "x " << c.x << ": " << top;
        EXPECT_NEAR(top.b * want.g, top.g * want.b, 255.0F * 40) << "x " << c.x << ": " << top;
        EXPECT_NEAR(top.r * want.b, top.b * want.r, 255.0F * 40) << "x " << c.x << ": " << top;
        // The sun at 45 degrees from +x throws the shadow as far beyond the side as it is high.
        const Rgb shadow = image.At(ScreenOf({c.x + c.size, 0.0F, c.z}));
        const Rgb lit = image.At(ScreenOf({c.x - c.size * 1.5F, 0.0F, c.z}));
        EXPECT_LT(shadow.luminance(), lit.luminance() * 3 / 4)
            << "no shadow beside the copy at x " << c.x << ": " << shadow << " against " << lit;
    }
    // The first box, drawn with the copies, keeps its colour too.
    EXPECT_GT(image.At(ScreenOf({0, 1.0F, 6.0F})).r, 180);
}

// Two panes of glass, copies of one mesh drawn by one call, still blend farthest first: the
// near pane's colour lies over the far one's.
TEST_F(GlSceneTest, CopiesOfGlassDrawnTogetherBlendFarthestFirst) {
    box->gameObject().SetActive(false);
    const auto pane = [&](const char* name, float z, float y, const Color& color) {
        MeshRenderer& r = Add(name, MeshShape::Plane, {0, y, z}, {3, 0, 3}, color);
        r.transform().SetEulerAngles({-90, 0, 0});  // upright, facing the camera
        r.material.transparent = true;
        r.material.lit = false;
    };
    // The second on the camera's line through the first's middle.
    pane("Near", 6.0F, 1.5F, {1, 0, 0, 0.6F});
    pane("Far", 8.0F, 1.0F, {0, 0, 1, 0.6F});
    const Image image = Shoot("gl-scene-panes");
    EXPECT_EQ(render->drawCallsMade(), 1 + 1 + 1 + 1) << "sky, ground, both panes, ground's shadow";
    const Rgb seen = image.At(ScreenOf({0, 1.5F, 6.0F}));
    EXPECT_GT(seen.r, seen.b + 50) << "the far pane was laid over the near one: " << seen;
    EXPECT_GT(seen.b, 40) << "the far pane does not show through: " << seen;
}

// Solid meshes drawn one by one hide their faces turned away; merged into scenery they are
// drawn from both sides. Both must look alike, mirrored copies too: a shape wound the wrong
// way, or a mirror not turning the winding over, would show its inside or lose its front.
TEST_F(GlSceneTest, SolidShapesDrawnWithTheirFacesTurnedAwayCulledLookAsDrawnFromBothSides) {
    struct Solid {
        MeshShape shape;
        Vec3 at;
        Color color;
        bool mirrored;
    };
    const std::vector<Solid> solids = {
        {MeshShape::Sphere, {-3, 0.6F, 9}, {0.9F, 0.5F, 0.1F, 1}, false},
        {MeshShape::Capsule, {-1.5F, 1.0F, 9}, {0.2F, 0.7F, 0.9F, 1}, false},
        {MeshShape::Cylinder, {0, 0.6F, 9}, {0.7F, 0.2F, 0.8F, 1}, false},
        {MeshShape::Cylinder, {1.5F, 0.6F, 9}, {0.7F, 0.2F, 0.8F, 1}, true},
        {MeshShape::RoundedBox, {3, 0.6F, 9}, {0.3F, 0.9F, 0.3F, 1}, true},
        {MeshShape::HumanPart, {-2.2F, 0.6F, 7.5F}, {0.9F, 0.8F, 0.6F, 1}, false},
    };
    for (const Solid& s : solids) {
        MeshRenderer& r = Add("Solid", s.shape, s.at, {1.2F, 1.2F, 1.2F}, s.color);
        MeshFilter& filter = *r.gameObject().GetComponent<MeshFilter>();
        filter.radius = 0.4F;
        filter.height = 1.6F;
        filter.part = HumanPart::Torso;
        // Tilted, so the camera sees tops, sides and a cap at once.
        r.transform().SetEulerAngles({25, 30, 0});
        if (s.mirrored) {
            r.transform().SetLocalScale({-1, 1, 1});
        }
    }
    const Image apart = Shoot("gl-scene-solids-apart");
    for (int i = 0; i < RenderPlan::kStillFrames; ++i) {
        world.Step(1.0F / 60);
    }
    const Image merged = Shoot("gl-scene-solids-merged");
    ASSERT_EQ(merged.rgba.size(), apart.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < merged.rgba.size(); ++i) {
        differing += std::abs(merged.rgba[i] - apart.rgba[i]) > 8 ? 1 : 0;
    }
    EXPECT_LT(differing, merged.rgba.size() / 500);
    for (const Solid& s : solids) {
        const Rgb seen = apart.At(ScreenOf(s.at));
        const Vec3 want = Vec3(s.color) * 255.0F;
        EXPECT_GT(seen.r + seen.g + seen.b, 60) << "nothing solid at x " << s.at.x << ": " << seen;
        // Its own hue: the order of its channels as in its colour.
        EXPECT_EQ(seen.r > seen.b, want.r > want.b) << "x " << s.at.x << ": " << seen;
        EXPECT_EQ(seen.g > seen.b, want.g > want.b) << "x " << s.at.x << ": " << seen;
    }
}

}  // namespace
}  // namespace engine::test
