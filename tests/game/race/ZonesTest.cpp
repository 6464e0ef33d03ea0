/*
 * Tests two kinds of trigger zone: one that switches a racer's action after a delay, and a fan
 * that lifts racers while they fly. The switch tests send a shipped racer through boxes on a track
 * and record when each action change arrives, next to a probe that notes when the zone was
 * entered. The fan tests move a body by hand instead, so it is known which of its two balls are
 * inside. Both set the zones' fields through the type registry, the way a template would.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RaceTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/race/Character.h"
#include "game/race/CharacterAutoSwitch.h"
#include "game/race/CharacterMovement.h"
#include "game/race/Fan.h"

namespace {

using engine::Vec3;
using game::CharacterAction;
using race_test::AddBox;
using race_test::Simulate;

// Notes the frame of every trigger enter on its object.
class EnterProbe : public engine::Component {
public:
    std::vector<int64_t> frames;
    // Uses the same frame counter as the fixture's record of action changes, so the two can be
    // compared directly.
    void OnTriggerEnter(engine::Collider&) override { frames.push_back(world().frameCount()); }
};

class SwitchZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        race_test::AddGround(race.world(), 0.0F, 200.0F);
        racer = &race_test::SpawnRacer(race, {0.0F, 0.02F, 2.0F});
        character = racer->GetComponent<game::Character>();
        // Records frame and time along with each action, because the tests care about when a
        // switch happens as much as which one.
        character->GetComponent<game::CharacterMovement>()->OnChangeAction.Subscribe(
            [this](CharacterAction a) {
                changes.push_back(a);
                changeFrames.push_back(race.world().frameCount());
                changeTimes.push_back(race.world().time().time);
            });
    }
    // Builds a trigger box one unit thick, so a zone at z = 8 begins at 7.5. The action is written
    // as its integer value, and both fields are set before the first step.
    engine::GameObject& Zone(float z, CharacterAction action, float delay) {
        engine::GameObject& zone =
            AddBox(race.world(), "Zone", "Trigger", {0.0F, 1.0F, z}, {4.0F, 4.0F, 1.0F}, true);
        engine::TypeRegistry& registry = race.registry();
        auto& sw = static_cast<game::CharacterAutoSwitch&>(
            zone.AddComponent(registry.Find("CharacterAutoSwitch")->create()));
        engine::BindContext ctx(registry);
        const engine::TypeInfo* info = registry.Find("CharacterAutoSwitch");
        info->FindField("_switchAction")->read(&sw, static_cast<int>(action), ctx);
        info->FindField("_switchDelay")->read(&sw, delay, ctx);
        return zone;
    }
    // Steps once so the racer and the zones have started before it begins to run; zones should be
    // placed before this call.
    void Go() {
        race.world().Step(1.0F / 60.0F);
        character->GetComponent<game::CharacterMovement>()->StartMoving();
    }

    race_test::RaceWorld race{race_test::ResourcesRoot()};
    engine::GameObject* racer = nullptr;
    game::Character* character = nullptr;
    std::vector<CharacterAction> changes;
    std::vector<int64_t> changeFrames;
    std::vector<double> changeTimes;
};

TEST_F(SwitchZoneTest, ZeroDelaySwitchesOnALaterFrameNeverInsideTheEnter) {
    auto& probe = Zone(8.0F, CharacterAction::Flying, 0.0F).AddComponent<EnterProbe>();
    Go();
    Simulate(race.world(), 1.5F);
    ASSERT_EQ(probe.frames.size(), 1U);
    ASSERT_EQ(changes, std::vector<CharacterAction>{CharacterAction::Flying});
    // Strictly after the enter and at most one frame later, so with no delay the switch lands on
    // the very next frame.
    EXPECT_GT(changeFrames[0], probe.frames[0]);
    EXPECT_LE(changeFrames[0], probe.frames[0] + 1);
}

// The zones are 2 units apart and their delays differ by 0.5 s, so the order below holds as long
// as the racer covers that distance in less than half a second.
TEST_F(SwitchZoneTest, EachEntrySwitchesWhenItsOwnDelayRunsOut) {
    auto& slow = Zone(8.0F, CharacterAction::Swimming, 0.6F).AddComponent<EnterProbe>();
    Zone(10.0F, CharacterAction::Flying, 0.1F);
    Go();
    Simulate(race.world(), 2.0F);
    ASSERT_EQ(slow.frames.size(), 1U);
    // The later zone's short delay runs out first; nothing is cancelled.
    EXPECT_EQ(changes,
              (std::vector<CharacterAction>{CharacterAction::Flying, CharacterAction::Swimming}));
    ASSERT_EQ(changeTimes.size(), 2U);
    // The timer that runs out last decides the final action, even though its zone was entered
    // first.
    EXPECT_EQ(character->GetAction(), CharacterAction::Swimming);
}

TEST_F(SwitchZoneTest, SameActionAndNonRacersChangeNothing) {
    // The racer is already running, so this zone asks for the action it has and no change may be
    // reported.
    Zone(8.0F, CharacterAction::Running, 0.0F);
    engine::GameObject& zone = Zone(30.0F, CharacterAction::Flying, 0.0F);
    // A moving body without a racer passes through the second zone.
    engine::GameObject& ball = race.world().CreateGameObject("Ball");
    ball.transform().SetPosition({0.0F, 1.0F, 26.0F});
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.3F);
    // From z = 26 at 10 units per second, the ball of radius 0.3 touches the zone's near face at
    // 29.5 after about 0.32 s, well within the second simulated.
    body.SetVelocity({0.0F, 0.0F, 10.0F});
    auto& probe = zone.AddComponent<EnterProbe>();
    Go();
    Simulate(race.world(), 1.0F);
    // Shows that the zone really was entered, so the empty list below means the entry was ignored
    // and not that it never happened.
    EXPECT_GE(probe.frames.size(), 1U);
    EXPECT_TRUE(changes.empty());
}

// A fan and a flying body of two balls on one object, moved by hand.
class FanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The box covers z from -2 to 2 and y from 0 to 10.
        auto& fanObject =
            AddBox(race.world(), "Fan", "Fan", {0.0F, 5.0F, 0.0F}, {4.0F, 10.0F, 4.0F}, true);
        engine::TypeRegistry& registry = race.registry();
        fan = static_cast<game::Fan*>(&fanObject.AddComponent(registry.Find("Fan")->create()));
        engine::BindContext ctx(registry);
        registry.Find("Fan")->FindField("_fanPower")->read(fan, 5.0F, ctx);

        flyer = &race.world().CreateGameObject("Flyer");
        // Starts well outside the fan, so the first entry happens when a test moves the body in.
        flyer->transform().SetPosition({0.0F, 2.0F, -10.0F});
        body = &flyer->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        // Two balls, the second 3 units behind the first, so the body can be partly inside the
        // fan.
        for (float dz : {0.0F, -3.0F}) {
            auto& ball = flyer->AddComponent<engine::SphereCollider>();
            ball.SetRadius(0.5F);
            ball.SetCenter({0.0F, 0.0F, dz});
        }
        character = &flyer->AddComponent<game::Character>();
        race.world().Step(1.0F / 60.0F);
    }
    // Places the body at a new z and keeps its height. The simulated time lets physics notice the
    // enter or exit, and also lets the fan lift a flying body a little, so heights are read after
    // the move.
    void MoveTo(float z) {
        body->SetPosition({0.0F, body->position().y, z});
        Simulate(race.world(), 0.05F);  // at least one physics step
    }
    float Height() const { return body->position().y; }

    race_test::RaceWorld race{race_test::ResourcesRoot()};
    game::Fan* fan = nullptr;
    engine::GameObject* flyer = nullptr;
    engine::Rigidbody* body = nullptr;
    game::Character* character = nullptr;
};

TEST_F(FanTest, ListsARacerOncePerColliderAndLiftsItOnlyWhileFlying) {
    // The back ball spans z from -3.5 to -2.5, still short of the box at -2.
    MoveTo(0.0F);  // front ball inside
    ASSERT_EQ(fan->objectsInZone().size(), 1U);
    // Now the balls are centred at 1.5 and -1.5, and the same racer is listed twice.
    MoveTo(1.5F);  // both inside
    ASSERT_EQ(fan->objectsInZone().size(), 2U);

    // Running inside the fan: left alone.
    const float before = Height();
    Simulate(race.world(), 0.5F);
    EXPECT_FLOAT_EQ(Height(), before);

    // Flying from the next physics step on; each listing lifts it.
    character->SetAction(game::CharacterAction::Flying);
    const double start = race.world().time().fixedTime;
    Simulate(race.world(), 0.5F);
    // Counts the physics steps that really ran, since half a second of frames need not hold an
    // exact number of them.
    const auto steps = static_cast<float>((race.world().time().fixedTime - start) /
                                          race.world().time().fixedDeltaTime);
    // Two listings at a power of 5 raise the body by 10 units per second, about 5 in this half
    // second. From a height of 2 it reaches about 7, still below the top of the box at 10.
    EXPECT_NEAR(Height() - before, 2.0F * 5.0F * race.world().time().fixedDeltaTime * steps, 1e-3F);

    MoveTo(4.0F);  // the front ball is out, the back one still in
    // One collider leaving removes one listing, not the racer as a whole.
    ASSERT_EQ(fan->objectsInZone().size(), 1U);
    const float half = Height();
    Simulate(race.world(), 0.2F);
    EXPECT_GT(Height(), half);

    MoveTo(20.0F);
    EXPECT_TRUE(fan->objectsInZone().empty());
    const float out = Height();
    Simulate(race.world(), 0.2F);
    // The lift leaves no upward speed behind: without gravity, any remaining velocity would keep
    // changing the height.
    EXPECT_FLOAT_EQ(Height(), out);
}

}  // namespace
