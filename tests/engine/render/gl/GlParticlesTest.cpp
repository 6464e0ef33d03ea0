// Particles drawn by the GL back end in a real window on a private X server: each a soft round
// sprite facing the camera where the emitter put it, the sky between them, hidden behind an
// opaque mesh in front, and one draw call for the whole emitter.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderServer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderPlan.h"
#include "tests/support/LeakCheckPause.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

namespace engine::test {
namespace {

using test_support::LeakCheckPause;

struct Pixel {
    int r = 0, g = 0, b = 0;
    bool red() const { return r > 200 && g < 60 && b < 60; }
    bool sky() const { return b > 180 && r < 90 && g > 70 && g < 140; }
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "rgb(" << p.r << ", " << p.g << ", " << p.b << ")";
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
    // x, y with the origin at the lower left, as a camera's screen points are.
    Pixel At(const Vec3& screen) const {
        const int x = static_cast<int>(screen.x);
        const int y = height - 1 - static_cast<int>(screen.y);
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Picture Load(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (data != nullptr) {
        picture.rgba.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 4);
        stbi_image_free(data);
    }
    return picture;
}

TEST(GlParticlesTest, ABurstOfRedParticlesShowsWhereTheyAreOverTheSkyAndBehindAWallNot) {
    const test_support::X11Session x11;
    if (!x11.ok()) {
        GTEST_SKIP() << "no X server for a window: " << x11.reason();
    }
    // The GL driver keeps blocks from its setup and draws to the end of the process, unloaded
    // before the leak check could name them; the plan's particle code runs under the leak
    // check in the headless render tests.
    [[maybe_unused]] const LeakCheckPause pause;
    World world;
    world.CreateScene("test");
    std::unique_ptr<GlRenderServer> gl;
    try {
        gl = std::make_unique<GlRenderServer>(
            GlWindowSettings{"Varnolt particles test", {320, 240}});
    } catch (const RenderError& e) {
        GTEST_SKIP() << "no OpenGL window on " << x11.display() << ": " << e.what();
    }
    GlRenderServer& render = world.AddServer(std::move(gl));
    render.sky().horizonColor = {0.2F, 0.4F, 0.9F, 1.0F};  // one blue from top to bottom
    auto& camera = world.CreateGameObject("Camera").AddComponent<Camera>();
    camera.backgroundColor = {0.2F, 0.4F, 0.9F, 1.0F};

    auto& emitter = world.CreateGameObject("Sparks").AddComponent<ParticleEmitter>();
    emitter.Clear();  // none of its own stream: only the burst below
    emitter.playOnEnable = false;
    emitter.startSpeed = 0.0F;
    emitter.gravity = Vec3(0.0F);
    emitter.startLifetime = 100.0F;
    emitter.startSize = 0.8F;
    emitter.endSize = 0.8F;
    emitter.startColor = emitter.endColor = {1.0F, 0.0F, 0.0F, 1.0F};
    const std::vector<Vec3> burst = {{-2, 1, 8}, {0, 0, 8}, {2, -1, 8}, {2.5F, 1.5F, 8}};
    for (const Vec3& at : burst) {
        emitter.transform().SetPosition(at);
        emitter.Emit(1);
    }
    // An unlit green wall halfway to the last particle, on its line of sight.
    GameObject& wall = world.CreateGameObject("Wall");
    wall.transform().SetPosition(burst.back() * 0.5F);
    auto& filter = wall.AddComponent<MeshFilter>();
    filter.shape = MeshShape::Box;
    filter.size = {0.6F, 0.6F, 0.1F};
    auto& wallRenderer = wall.AddComponent<MeshRenderer>();
    wallRenderer.material.color = {0.0F, 1.0F, 0.0F, 1.0F};
    wallRenderer.material.lit = false;

    world.Step(1.0F / 60);
    test_support::TempDir tmp;
    const char* keep = ::getenv("VARNOLT_KEEP_SCREENSHOT");
    const std::filesystem::path file =
        keep != nullptr ? std::filesystem::path(keep) : tmp / "particles.png";
    render.Screenshot(file);
    world.Step(1.0F / 60);
    const Picture picture = Load(file);
    ASSERT_EQ(picture.width, render.windowSize().width);
    ASSERT_EQ(emitter.particleCount(), burst.size());

    const auto screen = [&](const Vec3& at) {
        return camera.WorldToScreenPoint(at, render.windowSize());
    };
    for (size_t i = 0; i + 1 < burst.size(); ++i) {
        const Pixel middle = picture.At(screen(burst[i]));
        EXPECT_TRUE(middle.red()) << "particle " << i << ": " << middle;
        // The sprite is round: its quad's corner is left to the sky.
        const Vec3 corner = burst[i] + Vec3(0.38F, 0.38F, 0.0F);
        EXPECT_TRUE(picture.At(screen(corner)).sky())
            << "corner of particle " << i << ": " << picture.At(screen(corner));
    }
    const Pixel hidden = picture.At(screen(burst.back()));
    EXPECT_GT(hidden.g, 200) << "the wall in front hides the particle, yet " << hidden;
    EXPECT_LT(hidden.r, 60) << hidden;
    // Between the particles, and at the window's corners, the sky.
    for (const Vec3& at : {Vec3(-1, -1, 8), Vec3(1, 1, 8), Vec3(-3, -2, 8)}) {
        EXPECT_TRUE(picture.At(screen(at)).sky()) << picture.At(screen(at));
    }
    EXPECT_TRUE(picture.At({1, 1, 0}).sky()) << picture.At({1, 1, 0});
    EXPECT_TRUE(picture.At({318, 238, 0}).sky()) << picture.At({318, 238, 0});

    // Sky, the wall, its shadow and one call for all four particles.
    RenderPlan plan;
    plan.Build(world, render);
    ASSERT_EQ(plan.passes().size(), 1U);
    EXPECT_EQ(plan.passes()[0].particles.size(), 1U);
    EXPECT_EQ(render.drawCallsMade(), plan.drawCalls());
    EXPECT_EQ(render.drawCallsMade(), 1 + 1 + 1 + 1);
    EXPECT_EQ(render.lastFrame().cameras.at(0).particleEmitters, 1);
}

}  // namespace
}  // namespace engine::test
