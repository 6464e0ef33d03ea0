/*
 * Drives a real racer through small courses of boxes and water, and checks where it goes, how
 * fast, and what it reports. The fixture's Spawn puts the racer in the world, listens to its
 * events and sets it moving; most tests then let the world run for a while and read position,
 * speed and flags. Where the exact answer of the terrain probe matters, the tests place the racer
 * by hand and call Probe() themselves. The last groups check the reach of each ray and that a
 * frame without a physics step still notices changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RaceTestSupport.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"
#include "game/race/CharacterView.h"

namespace {

using engine::Vec3;
using game::CharacterAction;
using race_test::AddBox;
using race_test::AddGround;
using race_test::AddWater;
using race_test::Simulate;

// One racer from the shipped template in a world of a few boxes.
class MovementTest : public ::testing::Test {
protected:
    // Call this once per test, after the course is laid. It subscribes before the first frame so
    // that no event is missed, runs that frame, sets the starting action and only then starts the
    // movement.
    void Spawn(const Vec3& at, CharacterAction action = CharacterAction::Running) {
        racer = &race_test::SpawnRacer(race, at);
        character = racer->GetComponent<game::Character>();
        movement = racer->GetComponent<game::CharacterMovement>();
        body = racer->GetComponent<engine::Rigidbody>();
        movement->OnWaterToggle.Subscribe([this](bool in, Vec3 at) {
            toggles.push_back(Toggle{in, at});
        });
        movement->OnChangeAction.Subscribe([this](CharacterAction a) { changes.push_back(a); });
        race.world().Step(1.0F / 60.0F);
        character->SetAction(action);
        // Setting the starting action may itself raise a change; it is dropped here so that a test
        // sees only its own. The toggles are kept.
        changes.clear();
        movement->StartMoving();
    }
    Vec3 Position() const { return racer->transform().position(); }
    bool Disabled() const { return character->View()->disabled(); }

    struct Toggle {
        bool entering;
        Vec3 point;
    };
    // Declared first and so destroyed last: the pointers below lead into this world, and the two
    // lists outlive no event they are filled from while a test runs.
    race_test::RaceWorld race{race_test::ResourcesRoot()};
    engine::GameObject* racer = nullptr;
    game::Character* character = nullptr;
    game::CharacterMovement* movement = nullptr;
    engine::Rigidbody* body = nullptr;
    std::vector<Toggle> toggles;
    std::vector<CharacterAction> changes;
};

TEST_F(MovementTest, RunnerReachesFullSpeedAndStopsDeadAtACliff) {
    AddGround(race.world(), 0.0F, 30.0F);
    Spawn({0.0F, 0.02F, 2.0F});
    // Speed grows by 10 per second each second, so full speed comes after one second.
    Simulate(race.world(), 1.2F);
    EXPECT_NEAR(movement->Speed(), 10.0F, 1e-3F);
    // Unhindered, the runner would go from about z 9 to z 39, well past the edge at 30, so it must
    // have been stopped.
    Simulate(race.world(), 3.0F);
    // The ray ahead slants down at 45 degrees from a unit above the feet and meets level ground
    // about one unit in front. It loses the ground near z 29, which is where the runner stops.
    EXPECT_GT(Position().z, 28.5F);
    EXPECT_LT(Position().z, 30.0F);
    // Exactly zero, because the stop sets the velocity instead of slowing it down.
    EXPECT_EQ(glm::length(body->velocity()), 0.0F);
    EXPECT_TRUE(movement->IsOnGround());
    EXPECT_FALSE(Disabled());  // waiting at an edge is not being held up
}

TEST_F(MovementTest, RunnerStopsAtTheShoreAndIsStuckInWater) {
    AddGround(race.world(), 0.0F, 20.0F);
    AddWater(race.world(), 20.0F, 60.0F, -0.5F);
    Spawn({0.0F, 0.02F, 2.0F});
    Simulate(race.world(), 4.0F);
    EXPECT_GT(Position().z, 18.5F);
    EXPECT_LT(Position().z, 20.0F);
    EXPECT_EQ(movement->Speed(), 0.0F);
    EXPECT_FALSE(movement->IsInWater());
    EXPECT_TRUE(toggles.empty());

    // A runner in water with no ground ahead is held still, and shown held up.
    racer->transform().SetPosition({0.0F, -2.0F, 30.0F});
    // Gives the body full speed so that the hold has something to cancel; a racer already at rest
    // would prove nothing.
    body->SetVelocity({0.0F, 0.0F, 10.0F});
    Simulate(race.world(), 0.2F);
    EXPECT_TRUE(movement->IsInWater());
    EXPECT_EQ(glm::length(body->velocity()), 0.0F);
    // At speed 10 it would cover 2 units in this time, so staying within 0.3 means it was stopped
    // almost at once.
    EXPECT_NEAR(Position().z, 30.0F, 0.3F);
    EXPECT_TRUE(Disabled());
    ASSERT_EQ(toggles.size(), 1U);
    EXPECT_TRUE(toggles[0].entering);
}

TEST_F(MovementTest, SwimmerDivesOnceAtTheShoreAndSettlesBelowTheSurface) {
    AddGround(race.world(), 0.0F, 20.0F);
    // The top of this box is at -5.5 and it runs from z 20 to 80, the same stretch as the water,
    // well below the depth at which the racer swims.
    AddBox(race.world(), "Floor", "Ground", {0.0F, -6.5F, 50.0F}, {8.0F, 2.0F, 60.0F});
    AddWater(race.world(), 20.0F, 80.0F, -0.5F);
    Spawn({0.0F, 0.02F, 2.0F});
    // The way to about z 19 takes 5 units in the first second and 12 more at full speed, some 2.2
    // seconds in all.
    Simulate(race.world(), 2.5F);  // waiting at the shore
    const Vec3 shore = Position();
    character->SetAction(CharacterAction::Swimming);
    // One frame is enough for the new action to start the dive.
    race.world().Step(1.0F / 60.0F);
    EXPECT_TRUE(movement->divingIsPlaying());
    Simulate(race.world(), 0.6F);
    EXPECT_FALSE(movement->divingIsPlaying());
    EXPECT_TRUE(movement->IsInWater());
    EXPECT_GT(Position().z, shore.z + 2.5F);  // the dive carried it out over the water

    // Going under must count as a single entry, however the dive crosses the surface.
    ASSERT_EQ(toggles.size(), 1U);
    EXPECT_TRUE(toggles[0].entering);
    EXPECT_FLOAT_EQ(toggles[0].point.y, -0.5F);  // the volume's top
    EXPECT_GE(toggles[0].point.z, 20.0F);

    Simulate(race.world(), 2.5F);
    // Depth 1 under a surface at -0.5.
    EXPECT_NEAR(Position().y, -1.5F, 0.1F);
    EXPECT_NEAR(movement->Speed(), 10.0F, 0.2F);
    // The upward part of the vector is the height still missing to the swim depth: at y -1.4 it
    // would be -0.1, pulling down gently, and it fades to nothing at -1.5.
    EXPECT_NEAR(movement->swimVectorForward().y, -1.5F - Position().y, 1e-3F);
    EXPECT_FALSE(Disabled());
    EXPECT_EQ(toggles.size(), 1U);
}

TEST_F(MovementTest, SwimmerOnLandSlowsToRestAtTheStopSpeed) {
    AddGround(race.world(), 0.0F, 60.0F);
    Spawn({0.0F, 0.02F, 2.0F});
    Simulate(race.world(), 1.2F);
    character->SetAction(CharacterAction::Swimming);
    Simulate(race.world(), 0.5F);
    EXPECT_NEAR(movement->Speed(), 5.0F, 0.4F);  // 10 per second per second
    EXPECT_TRUE(Disabled());
    EXPECT_FALSE(movement->divingIsPlaying());
    // Half a second is left until rest, so a full one leaves room to spare. The speed ends at
    // exactly zero and does not swing into reverse.
    Simulate(race.world(), 1.0F);
    EXPECT_EQ(movement->Speed(), 0.0F);
}

TEST_F(MovementTest, FlyerGlidesAtAFifthDownUntilItTouchesGround) {
    AddGround(race.world(), 0.0F, 200.0F);
    Spawn({0.0F, 6.0F, 2.0F}, CharacterAction::Flying);
    Simulate(race.world(), 0.1F);
    // The glide has its full velocity from the start: 10 ahead and a fifth of that down, with no
    // build-up.
    EXPECT_NEAR(body->velocity().y, -2.0F, 1e-4F);
    EXPECT_NEAR(body->velocity().z, 10.0F, 1e-4F);
    const Vec3 before = Position();
    Simulate(race.world(), 1.0F);
    const Vec3 after = Position();
    // Height lost over distance gained is 2 / 10, whatever the exact time between the two
    // readings.
    EXPECT_NEAR((before.y - after.y) / (after.z - before.z), 0.2F, 0.01F);
    EXPECT_FALSE(Disabled());

    Simulate(race.world(), 2.6F);  // down from about 6 at 2 a second
    EXPECT_TRUE(movement->IsOnGround());
    EXPECT_TRUE(Disabled());
    // Landing comes after about 3 of the 3.7 seconds flown so far, so the flyer has begun to slow
    // but may not be at rest yet.
    EXPECT_LT(movement->Speed(), 10.0F);
    Simulate(race.world(), 1.5F);
    EXPECT_EQ(movement->Speed(), 0.0F);
}

TEST_F(MovementTest, FlyerStopsDeadAgainstAWallAndARunnerFallsStraightDown) {
    // The wall's near face is at z 11 and it stands from y 0 to 10. The flyer arrives about 2.6
    // up, so it cannot pass over.
    AddBox(race.world(), "Wall", "Ground", {0.0F, 5.0F, 12.0F}, {8.0F, 10.0F, 2.0F});
    Spawn({0.0F, 4.0F, 2.0F}, CharacterAction::Flying);
    Simulate(race.world(), 1.5F);
    EXPECT_EQ(glm::length(body->velocity()), 0.0F);
    // The rays ahead are 2 long, which stops the flyer near z 9, before its body touches the wall.
    EXPECT_GT(Position().z, 8.9F);
    EXPECT_LT(Position().z, 11.0F);
    EXPECT_TRUE(Disabled());

    character->SetAction(CharacterAction::Running);
    Simulate(race.world(), 0.1F);
    EXPECT_NEAR(body->velocity().y, -10.0F, 1e-4F);
    // Still in the air and now a runner, it drops without moving ahead, since a runner with
    // nothing below or in front has only a downward velocity.
    EXPECT_EQ(body->velocity().z, 0.0F);
    EXPECT_TRUE(Disabled());
}

TEST_F(MovementTest, RunnerStopsAtAStepAFlyerPassesOver) {
    AddGround(race.world(), 0.0F, 60.0F);
    // The step covers z 20 to 22 and is 1.5 high. The runner's ray a unit up meets its face from 2
    // units away, so the runner stops near z 18.
    AddBox(race.world(), "Step", "Ground", {0.0F, 0.75F, 21.0F}, {8.0F, 1.5F, 2.0F});
    Spawn({0.0F, 0.02F, 2.0F});
    Simulate(race.world(), 3.0F);
    EXPECT_LT(Position().z, 20.0F);
    EXPECT_GT(Position().z, 17.5F);
    EXPECT_EQ(movement->Speed(), 0.0F);

    // Two units up the same step only reaches a flyer's body, not its feet: it stops too.
    racer->transform().SetPosition({0.0F, 1.0F, 16.0F});
    character->SetAction(CharacterAction::Flying);
    Simulate(race.world(), 0.3F);
    EXPECT_GT(Position().z, 16.5F);  // gliding while the step is more than two units off
    // On the way from z 16 to 18 the glide drops 0.4, to about 0.6 above the floor: not yet on the
    // ground, and still lower than the step's top, so its face blocks the flyer.
    Simulate(race.world(), 1.0F);
    EXPECT_EQ(movement->Speed(), 0.0F);
}

TEST_F(MovementTest, StopMovingSlowsToRestOverASecondAndFreezesTheProbe) {
    AddGround(race.world(), 0.0F, 200.0F);
    Spawn({0.0F, 0.02F, 2.0F});
    Simulate(race.world(), 1.5F);
    movement->StopMoving();
    Simulate(race.world(), 0.5F);
    EXPECT_GT(movement->Speed(), 1.0F);  // on the tween's own easing
    EXPECT_LT(movement->Speed(), 9.0F);
    Simulate(race.world(), 0.6F);
    // By now 1.1 seconds have passed since StopMoving, just over the second that the slowing
    // takes.
    EXPECT_EQ(movement->Speed(), 0.0F);
    EXPECT_TRUE(movement->IsOnGround());  // last value kept
    movement->StartMoving();
    Simulate(race.world(), 0.5F);
    // Starting again builds the speed up from rest, 10 per second each second, so half a second
    // gives about 5.
    EXPECT_NEAR(movement->Speed(), 5.0F, 0.5F);
}

TEST_F(MovementTest, WaterTogglesReportTheSurfaceNearestTheRacersFacingOnEntryAndItsBodyOnExit) {
    AddWater(race.world(), 20.0F, 60.0F, -0.5F);  // x from -4 to 4, top at -0.5
    Simulate(race.world(), 0.1F);                 // the physics scene takes the volume in
    Spawn({3.5F, -1.0F, 30.0F});
    // Facing +x, one unit ahead lies beyond the volume's side: the point is on that side,
    // level with the racer along the track.
    racer->transform().SetEulerAngles({0.0F, 90.0F, 0.0F});
    // Probed by hand, with no frame in between, so the racer is still exactly where it was put.
    movement->Probe();
    ASSERT_EQ(toggles.size(), 1U);
    EXPECT_TRUE(toggles[0].entering);
    // One unit ahead of x 3.5 is 4.5, and the nearest point of the volume to that is its side at
    // 4.
    EXPECT_NEAR(toggles[0].point.x, 4.0F, 1e-4F);
    EXPECT_NEAR(toggles[0].point.y, -0.5F, 1e-4F);
    EXPECT_NEAR(toggles[0].point.z, 30.0F, 1e-4F);
    movement->Probe();
    EXPECT_EQ(toggles.size(), 1U);  // no change, no toggle

    // Leaving, the point is the one nearest the racer itself, not one ahead of it.
    racer->transform().SetEulerAngles({0.0F, 0.0F, 0.0F});
    // Now it faces along the track, so a point one unit ahead would be at z 36. Only a point taken
    // from the racer itself gives the 35 expected below.
    racer->transform().SetPosition({6.0F, 0.0F, 35.0F});
    movement->Probe();
    ASSERT_EQ(toggles.size(), 2U);
    EXPECT_FALSE(toggles[1].entering);
    EXPECT_NEAR(toggles[1].point.x, 4.0F, 1e-4F);
    EXPECT_NEAR(toggles[1].point.y, -0.5F, 1e-4F);
    EXPECT_NEAR(toggles[1].point.z, 35.0F, 1e-4F);
    EXPECT_FALSE(movement->IsInWater());
}

TEST_F(MovementTest, SwimVectorPullsTowardsTheSwimDepthInProportion) {
    AddWater(race.world(), 20.0F, 60.0F, 10.0F);
    Simulate(race.world(), 0.1F);
    Spawn({0.0F, 9.0F, 30.0F}, CharacterAction::Swimming);
    engine::BindContext ctx(race.registry());
    // Writes the swim depth by its registered field name, which lets the test use 0.5 without a
    // setter. It is done before the probe that the checks below rely on.
    race.registry().Find("CharacterMovement")->FindField("_swimDepth")->read(movement, 0.5F, ctx);
    movement->Probe();
    EXPECT_TRUE(movement->IsInWater());
    EXPECT_NEAR(movement->swimVectorForward().x, 0.0F, 1e-5F);
    // Surface 10 less depth 0.5 less height 9 leaves 0.5 to rise.
    EXPECT_NEAR(movement->swimVectorForward().y, 0.5F, 1e-5F);
    EXPECT_NEAR(movement->swimVectorForward().z, 1.0F, 1e-5F);
}

// Each ray of the probe, just within and just beyond its reach, for a racer at the origin.
TEST(MovementProbeTest, EachRayReachesExactlyAsFarAsItShould) {
    struct Case {
        const char* what;
        Vec3 center;  // of one ground box
        // Full lengths, not halves, in the order x, y, z. The first floor is 2 high around -1.05,
        // so its top lies at -0.05.
        Vec3 size;
        bool onGround, groundInFront, canRun, canFly;
    };
    // The boxes are shaped so that one ray at a time can find them. The floors are just 0.4 long,
    // which keeps them out of the way of the slanting ray. The step spans 0.8 to 1.2 in height and
    // the kerb -0.2 to 0.2, so each meets one forward ray and not the other. With a length of 0.6
    // around 2.2, the near face is at 1.9, within the reach of 2; around 2.4 it is at 2.1, beyond
    // it.
    const std::vector<Case> cases = {
        // Straight down from a unit up, 1.1 long: ground to 0.1 below the feet.
        {"floor 0.05 below", {0, -1.05F, 0}, {2, 2, 0.4F}, true, false, true, true},
        {"floor 0.15 below", {0, -1.15F, 0}, {2, 2, 0.4F}, false, false, true, true},
        // Diagonally down and ahead, 3 long: it ends 2.12 ahead and 1.12 below the feet.
        {"ground ahead 1.0 below", {0, -2.0F, 6}, {2, 2, 8}, false, true, true, true},
        {"ground ahead 1.2 below", {0, -2.2F, 6}, {2, 2, 8}, false, false, true, true},
        // Straight ahead, 2 long, at step height (a unit up) and at the feet.
        {"step 1.9 ahead", {0, 1.0F, 2.2F}, {2, 0.4F, 0.6F}, false, false, false, true},
        {"step 2.1 ahead", {0, 1.0F, 2.4F}, {2, 0.4F, 0.6F}, false, false, true, true},
        {"kerb 1.9 ahead", {0, 0.0F, 2.2F}, {2, 0.4F, 0.6F}, false, false, true, false},
        {"kerb 2.1 ahead", {0, 0.0F, 2.4F}, {2, 0.4F, 0.6F}, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        race_test::RaceWorld race{race_test::ResourcesRoot()};
        AddBox(race.world(), "Box", "Ground", c.center, c.size);
        // Lets the physics scene take the box in before the racer arrives.
        Simulate(race.world(), 0.1F);
        engine::GameObject& racer = race_test::SpawnRacer(race, {0.0F, 0.0F, 0.0F});
        race.world().Step(1.0F / 60.0F);
        auto* movement = racer.GetComponent<game::CharacterMovement>();
        movement->Probe();
        EXPECT_EQ(movement->probe().isOnGround, c.onGround);
        EXPECT_EQ(movement->probe().isGroundInFront, c.groundInFront);
        EXPECT_EQ(movement->probe().isCanRunForward, c.canRun);
        EXPECT_EQ(movement->probe().isCanFlyForward, c.canFly);
    }
}

// A frame with no physics step keeps the probe's last answers only while nothing they were
// worked out from has changed: each change here, made between two such frames, must show.
TEST(MovementProbeTest, AFrameWithoutAStepSeesWhatChangedSinceTheLastProbe) {
    struct Case {
        const char* what;
        void (*change)(engine::GameObject& ground, engine::GameObject& racer,
                       race_test::RaceWorld&);
        // The two answers the changes below can alter.
        bool onGround, canRun;
    };
    const std::vector<Case> cases = {
        {"nothing", [](engine::GameObject&, engine::GameObject&, race_test::RaceWorld&) {}, true,
         true},
        {"ground switched off",
         [](engine::GameObject& ground, engine::GameObject&, race_test::RaceWorld&) {
             ground.SetActive(false);
         },
         false, true},
        {"ground moved to a layer the probe ignores",
         [](engine::GameObject& ground, engine::GameObject&, race_test::RaceWorld& race) {
             ground.SetLayer(*race.world().layers().NameToLayer("Default"));
         },
         false, true},
        {"racer placed over the gap by its body",
         [](engine::GameObject&, engine::GameObject& racer, race_test::RaceWorld&) {
             // Moved through the body here and through the transform in the next case; both ways
             // must be noticed. The ground ends at 30, so z 40 is over nothing.
             racer.GetComponent<engine::Rigidbody>()->SetPosition({0.0F, 0.02F, 40.0F});
         },
         false, true},
        {"racer's transform moved over the gap",
         [](engine::GameObject&, engine::GameObject& racer, race_test::RaceWorld&) {
             racer.transform().SetPosition({0.0F, 0.02F, 40.0F});
         },
         false, true},
        {"wall put up ahead",
         [](engine::GameObject&, engine::GameObject& racer, race_test::RaceWorld& race) {
             // The wall's near face is 1.25 ahead and it spans 0.5 to 1.5 above the feet, so it
             // blocks the ray a unit up. The ground stays where it is, and the racer still stands
             // on it.
             AddBox(race.world(), "Wall", "Ground", racer.transform().position() + Vec3{0, 1, 1.5F},
                    {8.0F, 1.0F, 0.5F});
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        race_test::RaceWorld race{race_test::ResourcesRoot()};
        engine::GameObject& ground = AddGround(race.world(), 0.0F, 30.0F);
        engine::GameObject& racer = race_test::SpawnRacer(race, {0.0F, 0.02F, 2.0F});
        auto* movement = racer.GetComponent<game::CharacterMovement>();
        race.world().Step(1.0F / 60.0F);
        movement->StartMoving();
        Simulate(race.world(), 0.1F);
        // The probe must have given a true answer first, or a false one afterwards would not show
        // that the change was seen.
        ASSERT_TRUE(movement->IsOnGround());
        c.change(ground, racer, race);
        // Read after the change, which may itself raise the version, so that the comparison below
        // covers the short frame alone.
        const uint64_t physicsBefore = race.physics().stateVersion();
        race.world().Step(1e-5F);  // too short for a physics step
        ASSERT_EQ(race.physics().stateVersion(), physicsBefore) << "a physics step ran";
        EXPECT_EQ(movement->probe().isOnGround, c.onGround);
        EXPECT_EQ(movement->probe().isCanRunForward, c.canRun);
    }
}

TEST_F(MovementTest, SettingTheSameActionRaisesNoChange) {
    AddGround(race.world(), 0.0F, 20.0F);
    Spawn({0.0F, 0.02F, 2.0F});
    character->SetAction(CharacterAction::Running);
    EXPECT_TRUE(changes.empty());
    character->SetAction(CharacterAction::Flying);
    character->SetAction(CharacterAction::Flying);
    // Two calls, one event: the second call finds the action already set.
    EXPECT_EQ(changes, std::vector<CharacterAction>{CharacterAction::Flying});
    EXPECT_EQ(movement->action(), CharacterAction::Flying);
}

}  // namespace
