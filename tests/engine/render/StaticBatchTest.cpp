// Opaque scenery that keeps still is merged into static batches by the plan: what is merged,
// what is kept apart, when a batch is rebuilt, and that a batch is culled and counted as the
// meshes it holds.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/RenderPlan.h"

namespace engine::test {
namespace {

class StaticBatchTest : public ::testing::Test {
protected:
    StaticBatchTest()
        : render(world.AddServer(std::make_unique<NullRenderServer>(WindowSize{400, 800}, true))) {
        world.CreateScene("test");
        camera = &world.CreateGameObject("Camera").AddComponent<Camera>();  // looks along +z
    }

    MeshRenderer& AddBox(const std::string& name, const Vec3& at,
                         const Color& color = {1, 1, 1, 1}) {
        GameObject& o = world.CreateGameObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<MeshFilter>().shape = MeshShape::Box;
        auto& renderer = o.AddComponent<MeshRenderer>();
        renderer.material.color = color;
        return renderer;
    }

    // Steps the world frames times, planning each frame as the server does.
    const CameraPass& Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(1.0F / 60);
            plan.Build(world, render);
        }
        return plan.passes()[0];
    }
    const CameraPass& Settle() { return Run(RenderPlan::kStillFrames); }

    static int Batches(const std::vector<DrawItem>& items) {
        int n = 0;
        for (const DrawItem& item : items) {
            n += item.batch != nullptr ? 1 : 0;
        }
        return n;
    }

    World world;
    NullRenderServer& render;
    Camera* camera = nullptr;
    RenderPlan plan;
};

TEST_F(StaticBatchTest, StillMeshesOfOneCellMergeIntoOneDrawAndStillCountAsTheirMeshes) {
    AddBox("Red", {0, 0, 10}, {1, 0, 0, 1});
    AddBox("Green", {2, 0, 10}, {0, 1, 0, 1});
    AddBox("Blue", {3.5F, 1, 12}, {0, 0, 1, 1});
    const CameraPass& early = Run(RenderPlan::kStillFrames - 1);
    EXPECT_EQ(early.opaque.size(), 3U) << "merged before they had kept still long enough";
    EXPECT_EQ(Batches(early.opaque), 0);

    const CameraPass& settled = Run(1);
    ASSERT_EQ(settled.opaque.size(), 1U);
    ASSERT_EQ(settled.shadowCasters.size(), 1U);
    const StaticBatch& batch = *settled.opaque[0].batch;
    EXPECT_EQ(batch.meshes, 3);
    // The server's own plan has seen the same frames.
    EXPECT_EQ(render.lastFrame().drawCalls, 1 + 1 + 1);  // sky, the batch and its shadow
    EXPECT_EQ(render.lastFrame().cameras.at(0).objects, 3);
    EXPECT_EQ(render.lastFrame().cameras.at(0).shadowCasters, 3);

    // In world space, coloured per vertex by each mesh's material.
    EXPECT_FLOAT_EQ(batch.mesh.bounds.min.x, -0.5F);
    EXPECT_FLOAT_EQ(batch.mesh.bounds.max.x, 4.0F);
    EXPECT_FLOAT_EQ(batch.mesh.bounds.max.z, 12.5F);
    ASSERT_EQ(batch.mesh.colors.size(), batch.mesh.vertexCount());
    for (size_t i = 0; i < batch.mesh.vertexCount(); ++i) {
        const Vec3& p = batch.mesh.positions[i];
        const Color expected = p.x > 2.75F  ? Color{0, 0, 1, 1}
                               : p.x > 1.0F ? Color{0, 1, 0, 1}
                                            : Color{1, 0, 0, 1};
        ASSERT_EQ(batch.mesh.colors[i], expected) << "vertex " << i;
    }
}

TEST_F(StaticBatchTest, WhatCannotShareADrawIsKeptApart) {
    AddBox("A", {0, 0, 10});
    AddBox("B", {1, 0, 10});
    AddBox("Glass", {0, 1, 10}).material.transparent = true;
    AddBox("Water", {1, 1, 10}).material.water = true;
    AddBox("Unlit", {0, 2, 10}).material.lit = false;
    AddBox("Unlit2", {1, 2, 10}).material.lit = false;
    AddBox("NoShadow", {0, 3, 10}).castShadows = false;
    AddBox("OtherLayer", {1, 3, 10}).gameObject().SetLayer(Layers::kWater);
    AddBox("FarCell", {0, 0, 10 + RenderPlan::kBatchCell * 2});
    AddBox("Unshadowed", {0, 4, 10}).receiveShadows = false;
    AddBox("Unshadowed2", {1, 4, 10}).receiveShadows = false;
    const CameraPass& pass = Settle();
    // A and B; the two unlit ones; the two that show no shadows; the rest alone.
    EXPECT_EQ(Batches(pass.opaque), 3);
    EXPECT_EQ(pass.opaque.size(), 3U + 3U);
    EXPECT_EQ(pass.blended.size(), 2U);
    EXPECT_EQ(plan.batches().size(), 3U);
    for (const DrawItem& item : pass.opaque) {
        if (item.batch != nullptr) {
            EXPECT_EQ(ShadingOf(item), item.batch->receiveShadows
                                           ? (item.batch->lit ? Shading::Lit : Shading::Unlit)
                                           : Shading::LitUnshadowed);
        }
    }

    camera->cullingMask = LayerMask::Of(Layers::kWater);
    const CameraPass& water = Run(1);
    ASSERT_EQ(water.opaque.size(), 1U) << "a culling mask applies to batches as to meshes";
    EXPECT_EQ(water.opaque[0].batch, nullptr);
}

TEST_F(StaticBatchTest, AMeshThatMovesChangesOrGoesLeavesItsBatchAtOnce) {
    MeshRenderer& a = AddBox("A", {0, 0, 10});
    MeshRenderer& b = AddBox("B", {1, 0, 10});
    MeshRenderer& c = AddBox("C", {2, 0, 10});
    Settle();
    ASSERT_EQ(plan.batches().size(), 1U);
    const StaticBatch* batch = plan.batches()[0];
    uint64_t revision = batch->revision;

    a.transform().SetPosition({0, 0.5F, 10});
    const CameraPass& moved = Run(1);
    EXPECT_EQ(moved.opaque.size(), 2U);  // the batch of B and C, and A on its own
    EXPECT_EQ(batch->meshes, 2);
    EXPECT_NE(batch->revision, revision);
    revision = batch->revision;

    b.material.color = {0, 0, 0, 1};
    EXPECT_EQ(Run(1).opaque.size(), 3U) << "a batch of one is no batch";
    EXPECT_TRUE(plan.batches().empty());

    // Once all have kept still again they merge again, with the new colour.
    const CameraPass& again = Settle();
    ASSERT_EQ(again.opaque.size(), 1U);
    ASSERT_EQ(plan.batches().size(), 1U);
    EXPECT_EQ(plan.batches()[0]->meshes, 3);
    EXPECT_GT(plan.batches()[0]->revision, revision);

    c.SetEnabled(false);
    world.Destroy(b.gameObject());
    const CameraPass& gone = Run(1);
    ASSERT_EQ(gone.opaque.size(), 1U);
    EXPECT_EQ(gone.opaque[0].renderer, &a) << "two left the batch; the one left is drawn alone";
    EXPECT_TRUE(plan.batches().empty());

    // Switched on again, it comes back into a batch once it has kept still as long as any.
    c.SetEnabled(true);
    EXPECT_EQ(Run(1).opaque.size(), 2U);
    const CameraPass& back = Settle();
    ASSERT_EQ(back.opaque.size(), 1U);
    EXPECT_EQ(back.opaque[0].meshCount(), 2);
}

TEST_F(StaticBatchTest, AMeshThatKeepsMovingIsNeverMerged) {
    AddBox("Still", {0, 0, 10});
    AddBox("AlsoStill", {1, 0, 10});
    MeshRenderer& runner = AddBox("Runner", {2, 0, 10});
    for (int i = 0; i < RenderPlan::kStillFrames * 2; ++i) {
        runner.transform().Translate({0, 0, 0.01F});
        Run(1);
    }
    const CameraPass& pass = plan.passes()[0];
    ASSERT_EQ(pass.opaque.size(), 2U);
    ASSERT_EQ(plan.batches().size(), 1U);
    EXPECT_EQ(plan.batches()[0]->meshes, 2);
}

TEST_F(StaticBatchTest, ABatchOutOfViewIsCulledWhole) {
    AddBox("A", {0, 0, 10});
    AddBox("B", {1, 0, 10});
    AddBox("BehindA", {0, 0, -RenderPlan::kBatchCell});
    AddBox("BehindB", {1, 0, -RenderPlan::kBatchCell});
    const CameraPass& pass = Settle();
    EXPECT_EQ(plan.batches().size(), 2U);
    ASSERT_EQ(pass.opaque.size(), 1U);
    EXPECT_EQ(pass.opaque[0].batch->mesh.bounds.min.z, 9.5F);
    camera->transform().SetEulerAngles({0, 180, 0});  // now looking along -z
    const CameraPass& turned = Run(1);
    ASSERT_EQ(turned.opaque.size(), 1U);
    EXPECT_LT(turned.opaque[0].batch->mesh.bounds.max.z, 0.0F);
}

}  // namespace
}  // namespace engine::test
