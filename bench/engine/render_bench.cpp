// The cost of drawing a level-sized scene: a few hundred lit primitives, a water surface and
// one camera, at the phone's 720x1280. The GL frame runs on whatever GL the display gives
// (Mesa's llvmpipe under Xvfb); the null frame is the planning every back end shares.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderServer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/RenderPlan.h"

namespace {

using engine::MeshShape;
using engine::Vec3;

constexpr engine::WindowSize kPhone{720, 1280};

// Ground and water strips along a 400-unit track, walls, score items and fans: 300 meshes.
void BuildLevel(engine::World& world) {
    world.CreateScene("bench");
    auto add = [&](MeshShape shape, const Vec3& at, const Vec3& size, const engine::Color& color,
                   bool water = false) {
        engine::GameObject& o = world.CreateGameObject("Mesh");
        o.transform().SetPosition(at);
        auto& filter = o.AddComponent<engine::MeshFilter>();
        filter.shape = shape;
        filter.size = size;
        filter.radius = size.x * 0.5F;
        filter.height = size.y;
        filter.segments = shape == MeshShape::RoundedBox ? 3 : 12;  // per rounded edge
        auto& renderer = o.AddComponent<engine::MeshRenderer>();
        renderer.material.color = color;
        renderer.material.water = water;
    };
    for (int i = 0; i < 100; ++i) {
        const float z = static_cast<float>(i) * 4.0F;
        if (i % 5 == 4) {
            add(MeshShape::Plane, {0, -0.2F, z}, {8, 0, 4}, {0.1F, 0.4F, 0.7F, 0.6F}, true);
        } else {
            add(MeshShape::Box, {0, -0.5F, z}, {8, 1, 4}, {0.45F, 0.7F, 0.3F, 1});
        }
    }
    for (int i = 0; i < 80; ++i) {
        add(MeshShape::RoundedBox, {i % 2 == 0 ? 4.5F : -4.5F, 1, static_cast<float>(i) * 5},
            {1, 3, 4}, {0.8F, 0.75F, 0.7F, 1});
    }
    for (int i = 0; i < 100; ++i) {
        add(MeshShape::Sphere, {static_cast<float>(i % 3) - 1, 0.8F, static_cast<float>(i) * 4 + 2},
            {0.5F, 0.5F, 0.5F}, {1.0F, 0.85F, 0.1F, 1});
    }
    for (int i = 0; i < 20; ++i) {
        add(MeshShape::Cylinder, {0, 0.2F, static_cast<float>(i) * 20 + 10}, {2, 0.4F, 2},
            {0.3F, 0.3F, 0.35F, 1});
    }
    auto& camera = world.CreateGameObject("Camera").AddComponent<engine::Camera>();
    camera.transform().SetPosition({0, 6, -8});
    camera.transform().SetEulerAngles({20, 0, 0});
}

// Enough frames for the scene's still meshes to be merged into static batches.
void SettleScenery(engine::World& world) {
    for (int i = 0; i <= engine::RenderPlan::kStillFrames; ++i) {
        world.Step(1.0F / 60);
    }
}

void ReportDrawCalls(benchmark::State& state, const engine::RenderServer& render) {
    state.counters["drawCalls"] = render.lastFrame().drawCalls;
    state.counters["objects"] =
        render.lastFrame().cameras.empty() ? 0 : render.lastFrame().cameras.front().objects;
}

void BM_GlFrame(benchmark::State& state) {
    engine::World world;
    engine::GlRenderServer* render = nullptr;
    try {
        render = &world.AddServer(
            std::make_unique<engine::GlRenderServer>(engine::GlWindowSettings{"bench", kPhone}));
    } catch (const engine::RenderError& e) {
        state.SkipWithError((std::string("no GL display: ") + e.what()).c_str());
        return;
    }
    BuildLevel(world);
    SettleScenery(world);  // meshes uploaded and still scenery merged, outside the timing
    for (auto _ : state) {
        world.Step(1.0F / 60);
    }
    state.counters["width"] = render->windowSize().width;
    state.counters["height"] = render->windowSize().height;
    ReportDrawCalls(state, *render);
}
BENCHMARK(BM_GlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_NullFrame(benchmark::State& state) {
    engine::World world;
    auto& render = world.AddServer(std::make_unique<engine::NullRenderServer>(kPhone));
    BuildLevel(world);
    SettleScenery(world);
    for (auto _ : state) {
        world.Step(1.0F / 60);
    }
    ReportDrawCalls(state, render);
}
BENCHMARK(BM_NullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
