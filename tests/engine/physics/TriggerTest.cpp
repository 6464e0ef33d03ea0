#include <array>
#include <ostream>
#include <stdexcept>

#include "engine/platform/EngineLog.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physics_test {
namespace {

class TriggerTest : public PhysicsFixture {
protected:
    // A 2x2x2 trigger at z = 5 and a ball of radius 0.5 at z = 0 heading through it at 5 u/s.
    TriggerTest()
        : zone(Box("Zone", {0, 0, 5}, {2, 2, 2}, 0, true)),
          zoneLog(zone.gameObject().AddComponent<TriggerLog>()),
          ball(Ball("Racer", {0, 0, 0}, 0.5F)),
          ballLog(ball.gameObject().AddComponent<TriggerLog>()) {
        ballCollider = ball.gameObject().GetComponent<SphereCollider>();
    }
    void Launch() { ball.SetVelocity({0, 0, 5}); }
    // Steps until the ball is at about z.
    void RunTo(float z) {
        while (ball.transform().position().z < z) {
            Steps(1);
        }
    }

    BoxCollider& zone;
    TriggerLog& zoneLog;
    Rigidbody& ball;
    TriggerLog& ballLog;
    SphereCollider* ballCollider = nullptr;
};

TEST_F(TriggerTest, EnterAndExitReachBothObjectsOnce) {
    auto& silent = zone.gameObject().AddComponent<TriggerLog>();
    silent.SetEnabled(false);
    auto& second = zone.gameObject().AddComponent<TriggerLog>();
    Launch();
    RunTo(3.0F);
    EXPECT_TRUE(zoneLog.entries.empty());
    RunTo(5.0F);
    ASSERT_EQ(zoneLog.entries.size(), 1U);
    EXPECT_TRUE(zoneLog.entries[0].enter);
    EXPECT_EQ(zoneLog.entries[0].other, ballCollider);
    ASSERT_EQ(ballLog.entries.size(), 1U);
    EXPECT_EQ(ballLog.entries[0].other, &zone);
    RunTo(8.0F);
    EXPECT_EQ(zoneLog.enters(), 1);
    EXPECT_EQ(zoneLog.exits(), 1);
    EXPECT_EQ(ballLog.exits(), 1);
    EXPECT_EQ(second.entries.size(), 2U);
    EXPECT_TRUE(silent.entries.empty());
}

TEST_F(TriggerTest, EveryColliderPairEntersOnItsOwn) {
    // A second trigger volume on the zone, and a second ball on a child of the racer.
    auto& back = zone.gameObject().AddComponent<BoxCollider>();
    back.SetTrigger(true);
    back.SetSize({2, 2, 2});
    back.SetCenter({0, 0, 1});
    GameObject& child = world.CreateGameObject("Tail", &ball.transform());
    child.transform().SetLocalPosition({0, 0, -0.5F});
    auto& tail = child.AddComponent<SphereCollider>();
    tail.SetRadius(0.25F);
    auto& tailLog = child.AddComponent<TriggerLog>();
    EXPECT_EQ(tail.attachedRigidbody(), &ball);

    Launch();
    RunTo(5.6F);  // both racer colliders inside both volumes
    EXPECT_EQ(zoneLog.enters(), 4);
    EXPECT_EQ(ballLog.enters(), 4);  // the body's object hears its child's pairs as well
    EXPECT_EQ(tailLog.enters(), 2);
    EXPECT_EQ(zoneLog.exits(), 0);
    RunTo(10.0F);
    EXPECT_EQ(zoneLog.exits(), 4);
    EXPECT_EQ(tailLog.exits(), 2);
}

TEST_F(TriggerTest, DestroyingAColliderInsideATriggerDeliversItsExit) {
    Launch();
    RunTo(5.0F);
    ASSERT_EQ(zoneLog.enters(), 1);
    world.Destroy(ball.gameObject());
    Steps(1);
    EXPECT_EQ(zoneLog.exits(), 1);
    EXPECT_EQ(zoneLog.entries.back().other, ballCollider);  // still alive when told
    Steps(5);
    EXPECT_EQ(zoneLog.entries.size(), 2U);
}

// Counts exits into a number that outlives the world.
class ExitCounter : public engine::Component {
public:
    int* exits = nullptr;
    void OnTriggerExit(Collider&) override { ++*exits; }
};

TEST(TriggerTeardownTest, AWorldGoingAwayTellsNobodyAboutExits) {
    int exits = 0;
    {
        engine::World world;
        world.AddServer(std::make_unique<PhysicsServer>());
        GameObject& zone = world.CreateGameObject("Zone");
        zone.AddComponent<BoxCollider>().SetTrigger(true);
        zone.AddComponent<ExitCounter>().exits = &exits;
        GameObject& ball = world.CreateGameObject("Ball");
        ball.AddComponent<Rigidbody>().useGravity = false;
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<ExitCounter>().exits = &exits;
        world.Step(0.02F);
        world.Step(0.02F);
        ball.SetActive(false);
        ASSERT_EQ(exits, 1);  // an ordinary exit is still told
        ball.SetActive(true);
        world.Step(0.02F);
    }
    EXPECT_EQ(exits, 1);
}

TEST_F(TriggerTest, DeactivatingAndReactivatingExitsAndEntersAgain) {
    ball.SetPosition({0, 0, 5});
    Steps(1);
    ASSERT_EQ(zoneLog.enters(), 1);
    ball.gameObject().SetActive(false);
    EXPECT_EQ(zoneLog.exits(), 1);  // at once
    EXPECT_EQ(ballLog.exits(), 0);  // the inactive object hears nothing
    ball.gameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(zoneLog.enters(), 2);
    zone.SetEnabled(false);  // the trigger itself switched off: the ball exits
    EXPECT_EQ(ballLog.exits(), 1);
    EXPECT_EQ(zoneLog.exits(), 2);  // the zone's other components still listen
}

TEST_F(TriggerTest, DestroyingTheTriggerReleasesWhatWasInside) {
    ball.SetPosition({0, 0, 5});
    Steps(1);
    world.Destroy(zone.gameObject());
    Steps(1);
    EXPECT_EQ(ballLog.exits(), 1);
    Steps(3);
    EXPECT_EQ(ballLog.entries.size(), 2U);
}

// Switches the other racer off from inside its own enter message.
class Trap : public engine::Component {
public:
    void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};

class Thrower : public engine::Component {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(TriggerTest, CallbacksMayDeactivateOrThrowWithoutBreakingDispatch) {
    zone.gameObject().AddComponent<Thrower>();
    zone.gameObject().AddComponent<Trap>();
    auto& after = zone.gameObject().AddComponent<TriggerLog>();
    std::vector<std::string> errors;
    auto old = engine::EngineLog::SetSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) {
            errors.emplace_back(text);
        }
    });
    ball.SetPosition({0, 0, 5});
    Steps(1);
    engine::EngineLog::SetSink(old);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_FALSE(ball.gameObject().activeSelf());
    EXPECT_EQ(zoneLog.enters(), 1);
    EXPECT_EQ(zoneLog.exits(), 1);  // the trap's deactivation
    // The ball left before this one heard of its entry: it gets the exit alone, and never an
    // enter after the exit. The inactive ball hears nothing.
    ASSERT_EQ(after.entries.size(), 1U);
    EXPECT_FALSE(after.entries[0].enter);
    EXPECT_EQ(ballLog.entries.size(), 0U);
    Steps(3);
    EXPECT_EQ(zoneLog.entries.size(), 2U);
}

// Lifts the object it is given when the zone it sits on is entered.
class Lifter : public engine::Component {
public:
    GameObject* target = nullptr;
    void OnTriggerEnter(Collider&) override {
        if (target != nullptr) {
            target->transform().SetLocalPosition({0, 10, 0});
        }
    }
};

// A step's own moves of a body's members need no sync; a member moved by game code in the
// same step, here from a trigger message, still does.
TEST_F(TriggerTest, AMemberMovedOnItsBodyByATriggerMessageIsWhereItWasPutAtTheNextStep) {
    GameObject& sensor = world.CreateGameObject("Sensor", &ball.transform());
    sensor.SetActive(false);
    sensor.AddComponent<SphereCollider>().SetRadius(0.2F);
    sensor.SetActive(true);
    zone.gameObject().AddComponent<Lifter>().target = &sensor;
    Launch();
    RunTo(4.0F);  // the ball is inside the zone: its message has moved the sensor
    ASSERT_EQ(zoneLog.enters(), 1);
    ASSERT_EQ(sensor.transform().localPosition(), Vec3(0, 10, 0));
    Steps(1);
    std::array<Collider*, 2> found{};
    const Vec3 lifted = ball.transform().position() + Vec3(0, 10, 0);
    const int count = physics.OverlapSphereNonAlloc(lifted, 0.1F, found.data(), 2);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(&found[0]->gameObject(), &sensor);
}

TEST_F(PhysicsFixture, StaticCollidersNeverTriggerEachOther) {
    BoxCollider& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto& log = zone.gameObject().AddComponent<TriggerLog>();
    Box("Wall", {0, 0, 0}, {1, 1, 1});
    Steps(3);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(PhysicsFixture, KinematicTriggerMeetsStaticSolidCollider) {
    GameObject& pickup = Make("Pickup", {0, 0, -3});
    pickup.SetActive(false);
    pickup.AddComponent<Rigidbody>().isKinematic = true;
    pickup.AddComponent<SphereCollider>().SetTrigger(true);
    auto& log = pickup.AddComponent<TriggerLog>();
    pickup.SetActive(true);
    Box("Wall", {0, 0, 0}, {1, 1, 1});
    Steps(1);
    EXPECT_TRUE(log.entries.empty());
    pickup.transform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(log.enters(), 1);
}

TEST_F(PhysicsFixture, IgnoredLayersNeitherTriggerNorCollide) {
    physics.IgnoreLayerCollision(10, 12);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(12, 10));
    BoxCollider& zone = Box("Zone", {0, 0, 3}, {2, 2, 2}, 12, true);
    auto& log = zone.gameObject().AddComponent<TriggerLog>();
    Box("Wall", {0, 0, 8}, {4, 4, 1}, 12);
    Rigidbody& ball = Ball("Racer", {0, 0, 0}, 0.5F, false, 10);
    ball.SetVelocity({0, 0, 5});
    Steps(100);  // two seconds: through the zone and the wall
    EXPECT_TRUE(log.entries.empty());
    EXPECT_GT(ball.transform().position().z, 9.0F);
}

TEST_F(TriggerTest, SteadyStepsAllocateNothing) {
    for (int i = 0; i < 20; ++i) {
        Box("Pad" + std::to_string(i), {3, 0, static_cast<float>(i)}, {1, 1, 1}, 0, true);
    }
    Box("Ground", {0, -0.99F, 5}, {4, 1, 20});  // the ball runs along it, in contact
    Launch();
    RunTo(2.0F);
    const int64_t before = AllocationCount();
    RunTo(4.5F);  // entering the zone on the way
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(zoneLog.enters(), 1);
}

TEST_F(PhysicsFixture, TriggersStayOutOfBulletsWorld) {
    Box("Ground", {0, -1, 0}, {8, 2, 8});
    Box("Zone", {0, 1, 3}, {2, 2, 2}, 0, true);
    Rigidbody& ball = Ball("Racer", {0, 1, 0}, 0.5F);
    auto& sensor = ball.gameObject().AddComponent<BoxCollider>();
    sensor.SetTrigger(true);
    physics.SyncTransforms();
    EXPECT_EQ(physics.colliderCount(), 4);
    // The ground and the ball's body: Bullet has no use for the zone or the sensor.
    EXPECT_EQ(physics.simulatedObjectCount(), 2);
    sensor.SetTrigger(false);  // turned solid, it joins the body's shape, not the world
    Steps(1);
    EXPECT_EQ(physics.simulatedObjectCount(), 2);
}

// A ball of radius 0.5 against a box 2 x 2 x 0.125, whose collision margin is then half its
// thinnest side (0.03125): numbers that floats hold exactly, so touching is exactly touching.
struct BoundaryCase {
    const char* name;
    Vec3 center;
    bool overlaps;
};

void PrintTo(const BoundaryCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlapBoundaryTest : public PhysicsFixture,
                            public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(OverlapBoundaryTest, SphereOverlapAndTriggerPassGiveTheSameAnswer) {
    const BoundaryCase& c = GetParam();
    BoxCollider& zone = Box("Zone", {0, 0, 0}, {2, 2, 0.125F}, 0, true);
    auto& log = zone.gameObject().AddComponent<TriggerLog>();
    physics.SyncTransforms();
    std::array<Collider*, 2> found{};
    const int n =
        physics.OverlapSphereNonAlloc(c.center, 0.5F, found.data(), 2, LayerMask::Everything(),
                                      engine::QueryTriggerInteraction::Collide);
    EXPECT_EQ(n == 1, c.overlaps) << "sphere overlap";

    Ball("Probe", c.center, 0.5F);
    Steps(1);
    EXPECT_EQ(log.enters() == 1, c.overlaps) << "trigger pass";
}

// d: how far past a face, edge or corner of the sharp box the ball's centre sits along each
// axis. Sharp, the ball would reach the edge for d < 0.3536 and the corner for d < 0.2887;
// the rounded box (the one Bullet collides with) is reached for d < 0.3444 and d < 0.2755.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapBoundaryTest,
    ::testing::Values(BoundaryCase{"Centre", {0, 0, 0}, true},
                      BoundaryCase{"FaceJustInside", {1.49F, 0, 0}, true},
                      BoundaryCase{"FaceTouching", {1.5F, 0, 0}, false},
                      BoundaryCase{"FaceJustOutside", {1.51F, 0, 0}, false},
                      BoundaryCase{"ThinFaceTouching", {0, 0, 0.5625F}, false},
                      BoundaryCase{"EdgeInside", {1.34F, 1.34F, 0}, true},
                      BoundaryCase{"EdgeOnlyIfSharp", {1.349F, 1.349F, 0}, false},
                      BoundaryCase{"CornerInside", {1.27F, 1.27F, 0.3325F}, true},
                      BoundaryCase{"CornerOnlyIfSharp", {1.282F, 1.282F, 0.3445F}, false}),
    [](const ::testing::TestParamInfo<BoundaryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace physics_test
