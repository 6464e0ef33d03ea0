/*
 * Checks the tools that work along splines: a follower whose speed depends on corners, a morph
 * that writes a blend of two splines into a third, and a reprojection that carries child objects
 * from one spline to another. The follower is driven by direct calls and raised triggers. The
 * other two come from a template written to a temporary folder, and do their work when the world
 * steps, so each test steps before it measures. The splines are straight and 20 long, which keeps
 * the expected positions easy to work out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/spline/SplineComputer.h"
#include "game/race/PathFollower.h"
#include "game/race/ReprojectOnSpline.h"
#include "game/race/SplineMorphing.h"
#include "tests/game/race/RaceTestSupport.h"

namespace {

using engine::Vec3;

// Turning the corner on gives a speed of 20 and turning it off gives 5. No spline is attached and
// no step runs, so both calls and triggers must take effect immediately.
TEST(PathFollowerTest, CornerToggleSwitchesBetweenTheTwoSpeeds) {
    engine::World world;
    auto& follower = world.CreateGameObject("Follower").AddComponent<game::PathFollower>();
    follower.ToggleCorner(true);
    EXPECT_FLOAT_EQ(follower.followSpeed(), 20.0F);
    follower.ToggleCorner(false);
    EXPECT_FLOAT_EQ(follower.followSpeed(), 5.0F);
    follower.result.size = 0.5F;
    EXPECT_FLOAT_EQ(follower.MaxOffset(), 5.0F);
    // The spline's corner marks do the same.
    follower.onTrigger.Raise(
        engine::SplineTrigger{0.3, engine::SplineTriggerType::Double, "CornerStart"});
    // The speed was 5 just before, so the trigger, recognised by its name, must have raised it.
    EXPECT_FLOAT_EQ(follower.followSpeed(), 20.0F);
    follower.onTrigger.Raise(
        engine::SplineTrigger{0.6, engine::SplineTriggerType::Double, "CornerEnd"});
    EXPECT_FLOAT_EQ(follower.followSpeed(), 5.0F);
}

// Spline tools built from a template, as levels use them.
class SplineToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("varnolt-race-splines-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Track");
        // A and B run along +z at x = 0 and x = 10 with three points each, so a blend shows
        // directly in x. Target starts at y = 5, off both of them, which reveals whether the morph
        // has written to it. Short has only two points, for the mismatch test. Turn runs along +x,
        // a quarter turn from A.
        std::ofstream(root / "Track/Bend.json") << R"({"name": "Bend", "children": [
          {"name": "A", "components": [{"type": "SplineComputer", "_type": "Linear",
            "_points": [[0, 0, 0], [0, 0, 10], [0, 0, 20]]}]},
          {"name": "B", "components": [{"type": "SplineComputer", "_type": "Linear",
            "_points": [[10, 0, 0], [10, 0, 10], [10, 0, 20]]}]},
          {"name": "Short", "components": [{"type": "SplineComputer", "_type": "Linear",
            "_points": [[5, 0, 0], [5, 0, 20]]}]},
          {"name": "Target", "components": [
            {"type": "SplineComputer", "_type": "Linear",
             "_points": [[0, 5, 0], [0, 5, 10], [0, 5, 20]]},
            {"type": "SplineMorphing", "_splineA": "A", "_splineB": "B", "_time": 0.25}]},
          {"name": "Turn", "components": [{"type": "SplineComputer", "_type": "Linear",
            "_points": [[0, 0, 0], [10, 0, 0], [20, 0, 0]]}]},
          {"name": "TurnProps", "components": [
            {"type": "ReprojectOnSpline", "_sourceSpline": "A", "_targetSpline": "Turn"}],
           "children": [{"name": "Sign",
                         "transform": {"position": [1, 2, 5], "rotation": [0, 30, 0]}}]},
          {"name": "Props", "components": [
            {"type": "ReprojectOnSpline", "_sourceSpline": "A", "_targetSpline": "B"}],
           "children": [{"name": "Lamp", "transform": {"position": [1, 2, 5]}}]}]})";
        // Built after the template is written, since the world reads its resources from this
        // folder.
        race = std::make_unique<race_test::RaceWorld>(root);
        bend = &race->resources().Instantiate(race->world(),
                                              *race->resources().FindTemplate("Track/Bend"));
    }
    void TearDown() override {
        // The world is dropped before its folder; bend points into it and is invalid afterwards.
        race.reset();
        std::filesystem::remove_all(root);
    }
    // Finds a spline by the name of its child object. The name must exist, as nothing is checked
    // on the way.
    engine::SplineComputer& Spline(const char* name) const {
        return *bend->transform().Find(name)->gameObject().GetComponent<engine::SplineComputer>();
    }

    std::filesystem::path root;
    std::unique_ptr<race_test::RaceWorld> race;
    engine::GameObject* bend = nullptr;
};

TEST_F(SplineToolsTest, MorphingBlendsThePointsAndExtrapolatesBeyondOne) {
    race->world().Step(1.0F / 60.0F);
    engine::SplineComputer& target = Spline("Target");
    ASSERT_EQ(target.pointCount(), 3);
    // A quarter of the way from x = 0 to x = 10. The y of 0 on the next line shows that the
    // target's own height of 5 was overwritten.
    EXPECT_NEAR(target.GetPoint(1).position.x, 2.5F, 1e-4F);
    EXPECT_NEAR(target.GetPoint(1).position.y, 0.0F, 1e-4F);
    auto* morph = target.GetComponent<game::SplineMorphing>();
    morph->SetLerpTime(1.5F);
    race->world().Step(1.0F / 60.0F);
    // 0 + 1.5 * 10 = 15, past B itself: the blend is not limited to the span between the two
    // splines.
    EXPECT_NEAR(target.GetPoint(2).position.x, 15.0F, 1e-4F);
}

TEST_F(SplineToolsTest, MorphingBetweenDifferentPointCountsLeavesTheTargetAlone) {
    // Re-point B at the two-point spline through the template's own field binding.
    auto* morph = Spline("Target").GetComponent<game::SplineMorphing>();
    const engine::TypeInfo* info = race->registry().Find("SplineMorphing");
    // Reading a reference field does not set it at once. It queues an assignment in the context,
    // which has to be completed by hand with the object found.
    engine::BindContext ctx(race->registry());
    ctx.scopeRoot = bend;
    info->FindField("_splineB")->read(morph, "Short", ctx);
    ASSERT_EQ(ctx.pending.size(), 1U);
    ASSERT_EQ(ctx.pending[0].assign(bend->transform().Find("Short")->gameObject()), "");
    // The first step of this test. Had one run before B was replaced, the morph would already have
    // pulled the target down to y = 0.
    race->world().Step(1.0F / 60.0F);
    // A has three points and Short has two, so there is no pairing and the target keeps its height
    // of 5.
    EXPECT_NEAR(Spline("Target").GetPoint(1).position.y, 5.0F, 1e-4F);
}

TEST_F(SplineToolsTest, ReprojectionCarriesChildrenToTheTargetSplineKeepingTheirOffset) {
    race->world().Step(1.0F / 60.0F);
    engine::GameObject& lamp = bend->transform().Find("Props/Lamp")->gameObject();
    const Vec3 at = lamp.transform().position();
    // A runs along x = 0 and B along x = 10: the lamp moves across by 10, keeps its
    // height and its offset, and stays level with where it was along the track.
    EXPECT_NEAR(at.x, 11.0F, 1e-3F);
    EXPECT_NEAR(at.y, 2.0F, 1e-3F);
    EXPECT_NEAR(at.z, 5.0F, 1e-3F);
    auto* reproject =
        bend->transform().Find("Props")->gameObject().GetComponent<game::ReprojectOnSpline>();
    ASSERT_EQ(reproject->childSamples().size(), 1U);
    // The lamp stands at z = 5 on a spline 20 long, so its share is 5 / 20 = 0.25.
    EXPECT_NEAR(reproject->childSamples()[0].ProjectedSample.percent, 0.25, 1e-3);
}

TEST_F(SplineToolsTest, ReprojectionOntoATurnedSplineTurnsTheOffsetAndTheRotation) {
    // The reprojection happens in this step; until then the sign is still where the template put
    // it.
    race->world().Step(1.0F / 60.0F);
    const engine::Transform& sign = *bend->transform().Find("TurnProps/Sign");
    // A quarter along the turned spline is (5, 0, 0); the offset across the track, (1, 2)
    // from a spline running along +z, turns with the spline onto one running along +x.
    const Vec3 at = sign.position();
    // A quarter of Turn's length of 20, with nothing added from the offset, which now lies across
    // x.
    EXPECT_NEAR(at.x, 5.0F, 1e-3F);
    EXPECT_NEAR(at.y, 2.0F, 1e-3F);
    // The turn that takes +z to +x takes +x to -z, so the sideways offset of 1 ends up at z = -1,
    // while the height is unchanged by a turn about the vertical.
    EXPECT_NEAR(at.z, -1.0F, 1e-3F);
    // Its own rotation turns by the same quarter turn: 30 degrees becomes 120.
    EXPECT_NEAR(sign.eulerAngles().y, 120.0F, 1e-2F);
}

}  // namespace
