// The autopilot with a reaction delay: a person who is that late at every switch and who, stuck
// at an edge, tries the other actions in turn.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RaceTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"
#include "game/race/RaceAutopilot.h"

namespace {

using engine::Vec3;
using game::CharacterAction;

struct Change {
    CharacterAction action;
    double at;
};

// A runner on twenty units of ground that ends at an edge with a lower floor beyond it.
struct EdgeRace {
    EdgeRace(float delay, float seconds) {
        race_test::AddGround(race.world(), 0.0F, 20.0F);
        race_test::AddGround(race.world(), 20.0F, 80.0F, -4.0F);
        racer = &race_test::SpawnRacer(race, {0.0F, 0.02F, 2.0F});
        auto* character = racer->GetComponent<game::Character>();
        movement = racer->GetComponent<game::CharacterMovement>();
        movement->OnChangeAction.Subscribe([this](CharacterAction a) {
            changes.push_back(Change{a, race.world().time().time - start});
        });
        race.world().Step(1.0F / 60.0F);
        character->SetAction(CharacterAction::Running);
        racer->AddComponent<game::RaceAutopilot>().SetReactionDelay(delay);
        start = race.world().time().time;
        movement->StartMoving();
        race_test::Simulate(race.world(), seconds);
    }

    std::vector<CharacterAction> Actions() const {
        std::vector<CharacterAction> out;
        for (const Change& c : changes) {
            out.push_back(c.action);
        }
        return out;
    }

    race_test::RaceWorld race{race_test::ResourcesRoot()};
    engine::GameObject* racer = nullptr;
    double start = 0.0;
    game::CharacterMovement* movement = nullptr;
    std::vector<Change> changes;
};

// The edge is 18 units ahead of the start; the on-time autopilot wants to glide about 2.5
// units before it.
TEST(LatePlayerTest, OnTimeTheRunnerGlidesOffTheEdgeStillMoving) {
    const EdgeRace r(0.0F, 5.0F);
    ASSERT_FALSE(r.changes.empty());
    EXPECT_EQ(r.changes.front().action, CharacterAction::Flying);
    EXPECT_LT(r.racer->transform().position().y, -3.0F);  // down on the far side
    EXPECT_GT(r.racer->transform().position().z, 21.0F);
}

struct LateCase {
    const char* name;
    float delay;
};

class LatePlayerDelayTest : public ::testing::TestWithParam<LateCase> {};

// Late, the runner stops dead at the edge. It glides a delay after it wanted to (which does not
// lift a racer standing on flat ground), dives another delay later and gets down.
TEST_P(LatePlayerDelayTest, AStoppedRunnerGlidesThenDivesEachAfterTheDelay) {
    const float d = GetParam().delay;
    double wanted = 0.0;
    {
        const EdgeRace onTime(0.0F, 2.5F);
        ASSERT_FALSE(onTime.changes.empty());
        wanted = onTime.changes.front().at;
    }
    const EdgeRace r(d, 2.5F + 4.0F * d);
    ASSERT_GE(r.changes.size(), 2U);
    EXPECT_EQ(r.changes[0].action, CharacterAction::Flying);
    EXPECT_NEAR(r.changes[0].at, wanted + d, 2.0 / 60.0);
    EXPECT_EQ(r.changes[1].action, CharacterAction::Swimming);
    EXPECT_NEAR(r.changes[1].at, r.changes[0].at + d, 2.0 / 60.0);
    EXPECT_LT(r.racer->transform().position().y, -3.0F) << "the diver never got down";
    EXPECT_GT(r.racer->transform().position().z, 21.0F);
}

INSTANTIATE_TEST_SUITE_P(Delays, LatePlayerDelayTest,
                         ::testing::Values(LateCase{"ThreeTenths", 0.3F},
                                           LateCase{"HalfASecond", 0.5F},
                                           LateCase{"OneSecond", 1.0F}),
                         [](const auto& info) { return std::string(info.param.name); });

// Down on the floor as a swimmer, it runs again a delay after it lands, and then runs on.
TEST(LatePlayerTest, DownOnTheFloorTheLatePlayerRunsOn) {
    const EdgeRace r(0.4F, 6.0F);
    const std::vector<CharacterAction> expected = {
        CharacterAction::Flying, CharacterAction::Swimming, CharacterAction::Running};
    EXPECT_EQ(r.Actions(), expected);
    EXPECT_NEAR(r.movement->Speed(), 10.0F, 0.1F);
}

// A delay of none or less is the on-time autopilot.
TEST(LatePlayerSettingTest, ANegativeDelayCountsAsNone) {
    game::RaceAutopilot pilot;
    pilot.SetReactionDelay(-1.0F);
    EXPECT_EQ(pilot.reactionDelay(), 0.0F);
    pilot.SetReactionDelay(0.25F);
    EXPECT_EQ(pilot.reactionDelay(), 0.25F);
}

}  // namespace
