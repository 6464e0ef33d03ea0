// The physics costs a race pays: one fixed step of a level-sized scene, and one racer's
// probe (a sphere overlap and three ray casts).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vec3;

constexpr int kGround = 8;
constexpr int kWater = 4;

// About two hundred colliders along a 400-unit track: ground and water segments, walls,
// trigger pick-ups and zones, two racers and a few loose crates.
struct Level {
    engine::World world;
    engine::PhysicsServer& physics;
    engine::Rigidbody* racers[2] = {nullptr, nullptr};

    Level() : physics(world.AddServer(std::make_unique<engine::PhysicsServer>())) {
        for (int i = 0; i < 100; ++i) {
            const float z = static_cast<float>(i) * 4.0F;
            const bool water = i % 5 == 4;
            Box({0, water ? -1.5F : -0.5F, z}, {8, 1, 4}, water ? kWater : kGround, water);
        }
        for (int i = 0; i < 40; ++i) {
            Box({5, 1, static_cast<float>(i) * 10.0F}, {1, 3, 2}, 15, false);
        }
        for (int i = 0; i < 50; ++i) {
            Box({static_cast<float>(i % 3) - 1.0F, 1, static_cast<float>(i) * 8.0F + 2},
                {0.6F, 0.6F, 0.6F}, 13, true);
        }
        for (int i = 0; i < 2; ++i) {
            racers[i] = &Body({static_cast<float>(i) * 2 - 1, 0.5F, 0}, false);
        }
        for (int i = 0; i < 6; ++i) {
            Body({3, 2, static_cast<float>(i) * 30 + 15}, true);
        }
    }

    void Box(const Vec3& at, const Vec3& size, int layer, bool trigger) {
        engine::GameObject& o = world.CreateGameObject("Box");
        o.SetActive(false);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        o.SetActive(true);
    }

    engine::Rigidbody& Body(const Vec3& at, bool crate) {
        engine::GameObject& o = world.CreateGameObject(crate ? "Crate" : "Racer");
        o.SetActive(false);
        o.SetLayer(crate ? 0 : 10);
        o.transform().SetPosition(at);
        auto& rb = o.AddComponent<engine::Rigidbody>();
        rb.freezeRotation = !crate;
        rb.useGravity = crate;
        o.AddComponent<engine::SphereCollider>().SetRadius(0.5F);
        o.SetActive(true);
        return rb;
    }
};

void BM_FixedStep(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        for (engine::Rigidbody* racer : level.racers) {
            if (racer->position().z > 390.0F) {
                racer->SetPosition({racer->position().x, 0.5F, 0});
            }
            racer->SetVelocity({0, 0, 8});
        }
        level.physics.Simulate(0.02F);
    }
    state.counters["colliders"] = level.physics.colliderCount();
}
BENCHMARK(BM_FixedStep);

void BM_ProbeOverlapAndThreeRays(benchmark::State& state) {
    Level level;
    level.physics.Simulate(0.02F);
    engine::Collider* buffer[1] = {nullptr};
    const engine::LayerMask ground = engine::LayerMask::Of(kGround);
    const engine::LayerMask water = engine::LayerMask::Of(kWater);
    float z = 0;
    for (auto _ : state) {
        const Vec3 p(0, 0.5F, z);
        const Vec3 up = p + Vec3(0, 1, 0);
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(level.physics.Raycast(up, {0, -1, 0}, 1.1F, ground, hit));
        benchmark::DoNotOptimize(level.physics.Raycast(up, {0, -0.7071F, 0.7071F}, 3, ground, hit));
        benchmark::DoNotOptimize(level.physics.Raycast(up, {0, 0, 1}, 2, ground, hit));
        benchmark::DoNotOptimize(level.physics.OverlapSphereNonAlloc(p, 0.1F, buffer, 1, water));
        z = z > 390.0F ? 0.0F : z + 0.37F;
    }
}
BENCHMARK(BM_ProbeOverlapAndThreeRays);

// What a world pays for its physics before the first object joins: Bullet's pools and
// broadphase, built and torn down. Big blocks are made to come fresh from the system each
// time, as they do when a game starts, rather than from memory the last round gave back
// (so this one runs last: the setting stays for the rest of the program).
void BM_ServerStartUp(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    for (auto _ : state) {
        auto server = std::make_unique<engine::PhysicsServer>();
        benchmark::DoNotOptimize(server.get());
    }
}
BENCHMARK(BM_ServerStartUp)->Unit(benchmark::kMicrosecond);

}  // namespace
