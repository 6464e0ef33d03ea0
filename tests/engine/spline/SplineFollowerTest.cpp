// The spline follower: speed over time, the ends (stop, loop, turn back), triggers, a motion
// target in place of the transform, and templates that describe splines and followers.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineTypes.h"

namespace engine::test {
namespace {

// Puts a follower on a straight spline from z 0 to z 100, so z reads directly as distance
// travelled and percent is z / 100.
class SplineFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        spline = &world.CreateGameObject("Track").AddComponent<SplineComputer>();
        // The first point stays at its default position, the origin.
        std::vector<SplinePoint> points(2);
        points[1].position = {0, 0, 100};
        spline->SetPoints(points);
        follower = &world.CreateGameObject("Racer").AddComponent<SplineFollower>();
        follower->SetSpline(spline);
        follower->SetFollowSpeed(10.0F);
        // A step of zero length lets the components start without moving the follower.
        world.Step(0.0F);  // start
    }
    // Advances in steps of a quarter second. Adding 0.5 before the cast rounds to the nearest
    // count, so 5.5 seconds gives 22 steps even if the product falls slightly short.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 4.0F + 0.5F); ++i) {
            world.Step(0.25F);
        }
    }
    float Z() const { return follower->transform().position().z; }

    World world;
    // Both pointers are borrowed from the world, which owns the components; after a Destroy and
    // the following frame they must not be dereferenced.
    SplineComputer* spline = nullptr;
    SplineFollower* follower = nullptr;
};

TEST_F(SplineFollowerTest, SpeedCoversDistanceOverTime) {
    Run(2.0F);
    EXPECT_NEAR(Z(), 20.0F, 1e-3F);
    EXPECT_NEAR(follower->GetPercent(), 0.2, 1e-5);
    EXPECT_NEAR(follower->result.position.z, 20.0F, 1e-3F);
    // Starting from z 20, one second at -5 leads to 15.
    follower->SetFollowSpeed(-5.0F);  // a negative speed runs back
    Run(1.0F);
    EXPECT_NEAR(Z(), 15.0F, 1e-3F);
}

TEST_F(SplineFollowerTest, TimeModeCrossesTheWholeSplineInItsDuration) {
    follower->SetFollowMode(FollowMode::Time);
    // The duration replaces the speed from SetUp: 100 units in 4 seconds is 25 per second, not 10.
    follower->SetFollowDuration(4.0F);
    Run(1.0F);
    EXPECT_NEAR(Z(), 25.0F, 1e-3F);
}

// The wrap mode, how long to run, and where the follower should then be and how often it should
// have reported an end.
struct WrapCase {
    const char* name;
    SplineWrapMode mode;
    float seconds;
    float z;
    int endEvents;
};

class SplineWrapTest : public SplineFollowerTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(SplineWrapTest, AtTheEnd) {
    const WrapCase& c = GetParam();
    follower->SetWrapMode(c.mode);
    follower->SetFollowSpeed(40.0F);
    int ends = 0;
    // The callback holds a reference to a local counter, so the world must not be stepped after
    // the test body returns.
    follower->onEndReached.Subscribe([&](double) { ++ends; });
    Run(c.seconds);
    EXPECT_NEAR(Z(), c.z, 1e-3F) << c.name;
    EXPECT_EQ(ends, c.endEvents) << c.name;
}

// At 40 units per second, clamping would cover 200 but stops at 100 and reports the end once, not
// on every later frame. Looping covers 120 and lands on 20. Turning back after 120 lands on 100 -
// 20 = 80, and after 220 it has touched both ends and stands at 20 again.
INSTANTIATE_TEST_SUITE_P(
    Modes, SplineWrapTest,
    ::testing::Values(WrapCase{"ClampStopsOnce", SplineWrapMode::Default, 5.0F, 100.0F, 1},
                      WrapCase{"LoopStartsOver", SplineWrapMode::Loop, 3.0F, 20.0F, 1},
                      WrapCase{"PingPongTurnsBack", SplineWrapMode::PingPong, 3.0F, 80.0F, 1},
                      WrapCase{"PingPongBothEnds", SplineWrapMode::PingPong, 5.5F, 20.0F, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplineFollowerTest, TriggersFireWhenPassedInTheirDirection) {
    spline->AddTrigger({0.25, SplineTriggerType::Forward, "CornerStart"});
    spline->AddTrigger({0.5, SplineTriggerType::Backward, "BackOnly"});
    std::vector<std::string> seen;
    follower->onTrigger.Subscribe([&](const SplineTrigger& t) { seen.push_back(t.name); });
    // Runs to z 60, past both triggers at 25 and 50. The one at 50 is for backward motion only and
    // stays silent.
    Run(6.0F);
    follower->SetFollowSpeed(-10.0F);
    // Runs back to z 40, which passes 50 but does not reach 25, so just the backward trigger is
    // added.
    Run(2.0F);
    EXPECT_EQ(seen, (std::vector<std::string>{"CornerStart", "BackOnly"}));
}

TEST_F(SplineFollowerTest, AMotionTargetTakesThePlacementInsteadOfTheTransform) {
    Vec3 bodyPosition{0.0F};
    Quat bodyRotation{1, 0, 0, 0};
    // Once set, this callback receives the computed position and rotation, and the follower leaves
    // its own transform alone.
    follower->SetMotionTarget([&](const Vec3& p, const Quat& q) {
        bodyPosition = p;
        bodyRotation = q;
    });
    // The offset is measured in the spline's frame, right and up. The spline heads along +z, so
    // these are simply x and y here.
    follower->SetOffset({2.0F, 1.0F});
    Run(1.0F);
    EXPECT_NEAR(bodyPosition.z, 10.0F, 1e-3F);
    EXPECT_NEAR(bodyPosition.x, 2.0F, 1e-5F);
    EXPECT_NEAR(bodyPosition.y, 1.0F, 1e-5F);
    EXPECT_NEAR(Z(), 0.0F, 1e-6F);  // the transform itself stayed put
    EXPECT_NEAR((bodyRotation * kForward).z, 1.0F, 1e-5F);
}

TEST_F(SplineFollowerTest, SetPercentPlacesAtOnceAndADestroyedSplineStopsFollowing) {
    follower->SetPercent(0.5);
    // No step has run since SetPercent, so the call itself must move the transform.
    EXPECT_NEAR(Z(), 50.0F, 1e-3F);
    world.Destroy(spline->gameObject());
    world.Step(0.25F);  // the spline goes at the end of this frame
    // Read after the frame in which the spline is removed, because the follower may still move
    // during that frame.
    const float z = Z();
    Run(1.0F);
    // The follower's reference must read as null once the spline is gone, not point at freed
    // memory.
    EXPECT_EQ(follower->spline(), nullptr);
    EXPECT_FLOAT_EQ(Z(), z);
}

// Builds splines from JSON instead of by calls, so it needs its own directory, registry and
// loader.
class SplineTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory.
        root = std::filesystem::temp_directory_path() /
               ("varnolt-spline-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that happened to have the same process id.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // The registry must know the spline types before a template naming them is built.
        RegisterSplineTypes(registry);
        resources = std::make_unique<Resources>(root, registry);
        world.CreateScene("test");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Reuses one file name for every text. The temporary stream closes at the end of its
    // statement, so the content is on disk before the template is looked up.
    GameObject& Make(const std::string& text) {
        std::ofstream(root / "Track.json") << text;
        const Template* tpl = resources->FindTemplate("Track");
        return resources->Instantiate(world, *tpl);
    }

    std::filesystem::path root;
    TypeRegistry registry;
    World world;
    std::unique_ptr<Resources> resources;
};

TEST_F(SplineTemplateTest, TemplatesDescribeSplinesAndFollowers) {
    GameObject& track = Make(R"({"name": "Track", "children": [
      {"name": "Spline", "components": [{"type": "SplineComputer", "_type": "Linear",
        "_space": "Local", "_sampleRate": 4,
        "_points": [[0, 0, 0], {"position": [0, 0, 30], "size": 3, "normal": [0, 2, 0]}],
        "_triggers": [{"position": 0.5, "type": "Forward", "name": "Corner"}]}]},
      {"name": "Follower", "components": [{"type": "SplineFollower", "_spline": "Spline",
        "_followSpeed": 6, "_wrapMode": "Loop", "_startPercent": 0.5}]}]})");
    track.SetActive(true);
    // Starts the follower without letting time pass, so its speed of 6 has no effect on the
    // position checked below.
    world.Step(0.0F);
    auto* spline = track.transform().Find("Spline")->gameObject().GetComponent<SplineComputer>();
    auto* follower =
        track.transform().Find("Follower")->gameObject().GetComponent<SplineFollower>();
    ASSERT_NE(spline, nullptr);
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(spline->type(), SplineType::Linear);
    EXPECT_EQ(spline->space(), SplineSpace::Local);
    // A point may be a bare array, which gives just the position, or an object with further keys;
    // one of each is used.
    EXPECT_EQ(spline->pointCount(), 2);
    EXPECT_FLOAT_EQ(spline->GetPoint(1).size, 3.0F);
    // The JSON gives a normal of length 2, and reading it back gives length 1, so it has been
    // normalised.
    EXPECT_FLOAT_EQ(spline->GetPoint(1).normal.y, 1.0F);
    ASSERT_EQ(spline->triggers().size(), 1U);
    EXPECT_EQ(spline->triggers()[0].name, "Corner");
    EXPECT_EQ(follower->spline(), spline);
    EXPECT_FLOAT_EQ(follower->followSpeed(), 6.0F);
    // Half of the 30 unit spline, from "_startPercent".
    EXPECT_NEAR(follower->transform().position().z, 15.0F, 1e-4F);
    // Halfway between the first point's default size of 1 and the second's 3.
    EXPECT_FLOAT_EQ(follower->result.size, 2.0F);
}

TEST_F(SplineTemplateTest, ABadPointIsAClearError) {
    // A position with two numbers, an object without a position, an object with an unknown key,
    // and a value of the wrong type.
    for (const char* bad : {R"([[0, 0]])", R"([{"size": 2}])",
                            R"([{"position": [0,0,0], "wobble": 1}])", R"(["north"])"}) {
        const std::string text =
            std::string(
                R"({"name": "Track", "components": [{"type": "SplineComputer", "_points": )") +
            bad + "}]}";
        try {
            Make(text);
            // ADD_FAILURE does not leave the function, so the remaining bad points are still
            // tried.
            ADD_FAILURE() << "accepted " << bad;
        } catch (const TemplateError& e) {
            // The message must name the field, so that the author of the template can find the
            // faulty point.
            EXPECT_NE(std::string(e.what()).find("_points"), std::string::npos) << e.what();
        }
        resources = std::make_unique<Resources>(root, registry);  // forget the parsed file
    }
}

}  // namespace
}  // namespace engine::test
