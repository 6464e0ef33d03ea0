// Copies of one mesh drawn by one call, as the null back end plans them: which items share a
// run, the order runs and items keep, and renderers that go off, go away or change leaving
// their run. What a run looks like on screen is the GL tests' part.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/RenderPlan.h"
#include "tests/support/AllocationCount.h"

namespace engine::test {
namespace {

using Runs = std::vector<std::vector<std::string>>;  // the names in each run, in drawing order

// How an object of a case looks: its shape and material.
enum class Look {
    LitBox,
    UnlitBox,
    UnshadowedBox,
    LitCylinder,
    GlassBox,
    GlassCylinder,
    WaterBox,
    MirroredWater
};

struct Placed {
    std::string name;
    Look look;
    float z;  // straight ahead of the camera
};

struct RunCase {
    std::string name;
    std::vector<Placed> objects;
    Runs opaque;
    Runs blended;
};

std::ostream& operator<<(std::ostream& out, const RunCase& c) {
    return out << c.name;
}

class DrawRunTest : public ::testing::Test {
protected:
    DrawRunTest()
        : render(world.AddServer(std::make_unique<NullRenderServer>(WindowSize{400, 800}))) {
        world.CreateScene("test");
        world.CreateGameObject("Camera").AddComponent<Camera>();
    }

    MeshRenderer& Add(const Placed& p) {
        GameObject& o = world.CreateGameObject(p.name);
        // Side by side, so no two stand at one distance and the order is the distances'.
        o.transform().SetPosition({0.0F, 0.0F, p.z});
        const bool cylinder = p.look == Look::LitCylinder || p.look == Look::GlassCylinder;
        o.AddComponent<MeshFilter>().shape = cylinder ? MeshShape::Cylinder : MeshShape::Box;
        auto& r = o.AddComponent<MeshRenderer>();
        r.material.color = {p.z / 40.0F, 0.5F, 0.2F, 0.5F};  // every copy a colour of its own
        r.material.lit = p.look != Look::UnlitBox;
        r.receiveShadows = p.look != Look::UnshadowedBox;
        r.material.transparent = p.look == Look::GlassBox || p.look == Look::GlassCylinder;
        r.material.water = p.look == Look::WaterBox || p.look == Look::MirroredWater;
        if (p.look == Look::MirroredWater) {
            o.transform().SetLocalScale({-1.0F, 1.0F, 1.0F});
        }
        return r;
    }

    const CameraPass& Plan() {
        world.Step(1.0F / 60);
        plan.Build(world, render);
        return plan.passes()[0];
    }

    Runs OpaqueRuns() {
        const CameraPass& pass = Plan();
        return NamesOf(pass.opaque, pass.opaqueRuns);
    }

    // The runs as names, checking on the way that they cover the list in order, once each,
    // and that every run holds copies of one mesh.
    static Runs NamesOf(const std::vector<DrawItem>& items, const std::vector<DrawRun>& runs) {
        Runs names;
        uint32_t next = 0;
        for (const DrawRun& run : runs) {
            EXPECT_EQ(run.first, next) << "runs leave a gap or overlap";
            EXPECT_GE(run.count, 1U);
            next = run.first + run.count;
            names.emplace_back();
            for (uint32_t i = run.first; i < next && i < items.size(); ++i) {
                EXPECT_EQ(items[i].mesh, items[run.first].mesh) << "a run of two meshes";
                names.back().push_back(items[i].renderer->gameObject().name());
            }
        }
        EXPECT_EQ(next, items.size()) << "items no run draws";
        return names;
    }

    World world;
    NullRenderServer& render;
    RenderPlan plan;
};

class DrawRunCaseTest : public DrawRunTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(DrawRunCaseTest, CopiesShareARunAsFarAsTheirLookAndTheOrderAllow) {
    for (const Placed& p : GetParam().objects) {
        Add(p);
    }
    const CameraPass& pass = Plan();
    EXPECT_EQ(NamesOf(pass.opaque, pass.opaqueRuns), GetParam().opaque);
    EXPECT_EQ(NamesOf(pass.blended, pass.blendedRuns), GetParam().blended);
    EXPECT_EQ(pass.drawCalls(),
              1 + static_cast<int>(pass.opaqueRuns.size() + pass.blendedRuns.size() +
                                   pass.shadowRuns.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Looks, DrawRunCaseTest,
    ::testing::Values(
        // Runs come in the order of their nearest copy, and each keeps its copies nearest first.
        RunCase{"OpaqueCopiesGatherBehindTheirNearest",
                {{"B15", Look::LitBox, 15},
                 {"C7", Look::LitCylinder, 7},
                 {"B5", Look::LitBox, 5},
                 {"B10", Look::LitBox, 10}},
                {{"B5", "B10", "B15"}, {"C7"}},
                {}},
        RunCase{"AnotherShadingIsAnotherRun",
                {{"B5", Look::LitBox, 5}, {"U10", Look::UnlitBox, 10}, {"B15", Look::LitBox, 15}},
                {{"B5", "B15"}, {"U10"}},
                {}},
        // Lit with and without the shadows are two programs.
        RunCase{"ShadowsOrNoneIsAnotherRun",
                {{"B5", Look::LitBox, 5},
                 {"N10", Look::UnshadowedBox, 10},
                 {"B15", Look::LitBox, 15},
                 {"N20", Look::UnshadowedBox, 20}},
                {{"B5", "B15"}, {"N10", "N20"}},
                {}},
        // A cylinder between two glass boxes must blend over the far one and under the near.
        RunCase{"BlendedCopiesShareARunOnlyAsNeighbours",
                {{"G8", Look::GlassBox, 8},
                 {"G20", Look::GlassBox, 20},
                 {"GC10", Look::GlassCylinder, 10},
                 {"G12", Look::GlassBox, 12}},
                {},
                {{"G20", "G12"}, {"GC10"}, {"G8"}}},
        RunCase{
            "WaterAndGlassNeverShare",
            {{"G20", Look::GlassBox, 20}, {"W15", Look::WaterBox, 15}, {"W10", Look::WaterBox, 10}},
            {},
            {{"G20"}, {"W15", "W10"}}},
        // Mirrored water culls the other faces: it cannot be drawn with water that is not.
        RunCase{"MirroredWaterIsApart",
                {{"W20", Look::WaterBox, 20}, {"M15", Look::MirroredWater, 15}},
                {},
                {{"W20"}, {"M15"}}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST_F(DrawRunTest, ShadowsOfCopiesAreOneRunWhateverTheirShadingAndCastersOnly) {
    Add({"B5", Look::LitBox, 5});
    Add({"U10", Look::UnlitBox, 10});
    Add({"C7", Look::LitCylinder, 7});
    Add({"G12", Look::GlassBox, 12});
    Add({"NoShadow", Look::LitBox, 14}).castShadows = false;
    const CameraPass& pass = Plan();
    const Runs shadows = NamesOf(pass.shadowCasters, pass.shadowRuns);
    ASSERT_EQ(shadows.size(), 2U);
    EXPECT_EQ(shadows[0], (std::vector<std::string>{"B5", "U10"}));
    EXPECT_EQ(shadows[1], (std::vector<std::string>{"C7"}));
    // Sky; the lit boxes (NoShadow with B5), the cylinder, the unlit box, the glass; two shadow
    // runs.
    EXPECT_EQ(render.lastFrame().drawCalls, 1 + 4 + 2);
    EXPECT_EQ(render.lastFrame().cameras.at(0).objects, 5) << "copies still count as objects";
}

TEST_F(DrawRunTest, ACopyThatGoesOffGoesAwayOrChangesLeavesItsRun) {
    MeshRenderer& a = Add({"A", Look::LitBox, 5});
    MeshRenderer& b = Add({"B", Look::LitBox, 10});
    MeshRenderer& c = Add({"C", Look::LitBox, 15});
    MeshRenderer& d = Add({"D", Look::LitBox, 20});
    EXPECT_EQ(OpaqueRuns(), (Runs{{"A", "B", "C", "D"}}));
    b.SetEnabled(false);
    EXPECT_EQ(OpaqueRuns(), (Runs{{"A", "C", "D"}}));
    world.Destroy(c.gameObject());
    EXPECT_EQ(OpaqueRuns(), (Runs{{"A", "D"}}));
    a.material.lit = false;
    EXPECT_EQ(OpaqueRuns(), (Runs{{"A"}, {"D"}}));
    d.filter()->shape = MeshShape::Cylinder;
    a.material.lit = true;
    b.SetEnabled(true);
    const CameraPass& back = Plan();
    EXPECT_EQ(NamesOf(back.opaque, back.opaqueRuns), (Runs{{"A", "B"}, {"D"}}));
    EXPECT_TRUE(back.opaqueRuns[0].instanced());
    EXPECT_FALSE(back.opaqueRuns[1].instanced());
}

TEST_F(DrawRunTest, ASteadyFrameOfRunsAllocatesNothing) {
    for (int i = 0; i < 6; ++i) {
        Add({"Box" + std::to_string(i), i % 2 == 0 ? Look::LitBox : Look::GlassBox,
             5.0F + static_cast<float>(i)});
    }
    Plan();
    Plan();
    const long before = test_support::AllocationCount();
    Plan();
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace engine::test
