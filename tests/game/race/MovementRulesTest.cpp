/*
 * Tests the movement decisions as plain arithmetic, with no world, physics or racer. Each case
 * hands DecideVelocity an action, a hand-made probe of the terrain and a current velocity, and
 * checks the new velocity, the disabled flag and whether a dive should start. The main table
 * covers the actions over the different terrains, and the tests after it look closer at swimming,
 * at MoveTowards and at an unknown action. The shared constants are round numbers, so each
 * expected value can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/race/MovementRules.h"

namespace {

using engine::Vec3;
using game::CharacterAction;
using game::DecideVelocity;
using game::MovementDecision;
using game::MovementProbe;
using game::MovementTuning;

constexpr float kDt = 0.1F;
// The expected values show what each number does. The first, 10, is the full speed and also what a
// runner gains per second: 0 to 1 in kDt. The second, 20, limits how fast a swimmer's velocity
// changes: 2 in kDt. The third, 5, is the rate of slowing to rest: 10 to 9.5 in kDt.
const MovementTuning kTuning{10.0F, 20.0F, 5.0F};
// A direction per unit of speed and not of unit length: at speed 10 it gives the glide (0, -2,
// 10).
const Vec3 kFly{0.0F, -0.2F, 1.0F};

// Five bools in a row are easy to swap; they must stay in the order of MovementProbe's fields,
// since that struct is filled by position.
MovementProbe Probe(bool onGround, bool groundInFront, bool canRun, bool canFly, bool inWater) {
    return MovementProbe{onGround, groundInFront, canRun, canFly, inWater};
}

// Compares each component by itself and prints the row's text, so a failure tells which case and
// which axis is off.
void ExpectVec(const Vec3& actual, const Vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4F) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4F) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4F) << what;
}

struct Row {
    std::string what;
    CharacterAction action;
    MovementProbe probe;
    bool divePlaying;
    Vec3 velocity;
    Vec3 swimVector;
    Vec3 expectedVelocity;
    // Has three states: true and false set the flag, while empty means the decision leaves it as
    // it was, as during a dive.
    std::optional<bool> expectedDisabled;
    bool expectedDive;
};

// Some rows change the velocity gradually and others at once. Speeding up on the ground, swimming
// and slowing to rest move by a rate times kDt. Stopping at an edge, a step or a wall, falling and
// gliding take their final velocity in a single call, whatever the velocity was before: the
// gliding flyer starts from rest and has (0, -2, 10) straight away.
TEST(MovementRulesTest, VelocityTableCoversEveryActionAndTerrain) {
    const Vec3 still{0.0F};
    const Vec3 running{0.0F, 0.0F, 10.0F};
    // Similar probes part on one answer. A runner with no ground below or ahead is held still in
    // water but falls in the air. A swimmer on the ground slows down if there is more ground
    // ahead, but dives if there is none, keeping the velocity it came with.
    const std::vector<Row> rows = {
        {"runner accelerates on flat ground by speed*dt",
         CharacterAction::Running,
         Probe(true, true, true, true, false),
         false,
         still,
         {},
         {0, 0, 1},
         false,
         false},
        {"runner off the ground follows the slope down",
         CharacterAction::Running,
         Probe(false, true, true, true, false),
         false,
         Vec3{0, -10, 10},
         {},
         {0, -10, 10},
         false,
         false},
        {"runner at a cliff stops dead, not disabled",
         CharacterAction::Running,
         Probe(true, false, true, true, false),
         false,
         running,
         {},
         still,
         false,
         false},
        {"runner at a step stops dead",
         CharacterAction::Running,
         Probe(true, true, false, true, false),
         false,
         running,
         {},
         still,
         false,
         false},
        {"runner in water is stuck and disabled",
         CharacterAction::Running,
         Probe(false, false, true, true, true),
         false,
         running,
         {},
         still,
         true,
         false},
        {"runner in the air falls at its speed",
         CharacterAction::Running,
         Probe(false, false, true, true, false),
         false,
         running,
         {},
         {0, -10, 0},
         true,
         false},
        {"swimmer leaves the dive alone",
         CharacterAction::Swimming,
         Probe(false, false, true, true, true),
         true,
         Vec3{1, 2, 3},
         {0, 0.5F, 1},
         {1, 2, 3},
         std::nullopt,
         false},
        {"swimmer in water approaches the swim vector",
         CharacterAction::Swimming,
         Probe(false, false, true, true, true),
         false,
         still,
         {0, 0, 1},
         {0, 0, 2},
         false,
         false},
        {"swimmer in the air falls",
         CharacterAction::Swimming,
         Probe(false, false, true, true, false),
         false,
         running,
         {},
         {0, -10, 0},
         true,
         false},
        {"swimmer on land slows at the stop speed",
         CharacterAction::Swimming,
         Probe(true, true, true, true, false),
         false,
         running,
         {},
         {0, 0, 9.5F},
         true,
         false},
        {"swimmer at the shore dives, velocity kept",
         CharacterAction::Swimming,
         Probe(true, false, true, true, false),
         false,
         running,
         {},
         running,
         false,
         true},
        {"flyer against a wall stops dead",
         CharacterAction::Flying,
         Probe(false, false, false, false, false),
         false,
         Vec3{0, -2, 10},
         {},
         still,
         true,
         false},
        {"flyer in the air glides at a fifth of its speed down",
         CharacterAction::Flying,
         Probe(false, false, true, true, false),
         false,
         still,
         {},
         {0, -2, 10},
         false,
         false},
        {"flyer touching ground slows to rest",
         CharacterAction::Flying,
         Probe(true, true, true, true, false),
         false,
         running,
         {},
         {0, 0, 9.5F},
         true,
         false},
        {"flyer touching water slows to rest",
         CharacterAction::Flying,
         Probe(false, false, true, true, true),
         false,
         running,
         {},
         {0, 0, 9.5F},
         true,
         false},
    };
    for (const Row& r : rows) {
        const MovementDecision d = DecideVelocity(r.action, r.probe, r.divePlaying, r.velocity,
                                                  r.swimVector, kFly, kTuning, kDt);
        ExpectVec(d.velocity, r.expectedVelocity, r.what);
        // An empty optional equals only another empty one, so a row that expects "undecided" fails
        // if the decision says false.
        EXPECT_EQ(d.disabled, r.expectedDisabled) << r.what;
        EXPECT_EQ(d.startDive, r.expectedDive) << r.what;
    }
}

TEST(MovementRulesTest, SwimVectorScalesBySpeedAndChangesAtTheSwimRate) {
    // A surface at y = 10, depth 0.5, swimmer at y = 9: the vector pulls up by 0.5 per unit.
    const Vec3 swim{0.0F, 10.0F - 0.5F - 9.0F, 1.0F};
    const MovementProbe inWater = Probe(false, false, true, true, true);
    const Vec3 start{0.0F, 5.0F, 10.0F};
    const MovementDecision d = DecideVelocity(CharacterAction::Swimming, inWater, false, start,
                                              swim, kFly, kTuning, 0.05F);
    // Target (0, 5, 10) is the start itself.
    ExpectVec(d.velocity, Vec3{0.0F, 5.0F, 10.0F}, "already at the target");
    // From rest the target is about 11.2 away, far more than one call may cover, so the change is
    // the full 20 * 0.05 = 1. The limit applies to the length of the whole vector, not to each
    // axis.
    const MovementDecision far = DecideVelocity(CharacterAction::Swimming, inWater, false,
                                                Vec3{0.0F}, swim, kFly, kTuning, 0.05F);
    EXPECT_NEAR(glm::length(far.velocity), 20.0F * 0.05F, 1e-4F);
}

// The last argument is the longest allowed move. The target at distance 1 is reached exactly
// although 5 is allowed. Towards (0, 3, 4), which is 5 away, a move of 1 covers a fifth: (0, 0.6,
// 0.8).
TEST(MovementRulesTest, MoveTowardsNeverOvershoots) {
    ExpectVec(game::MoveTowards(Vec3{0.0F}, Vec3{0, 0, 1}, 5.0F), Vec3{0, 0, 1}, "reaches");
    ExpectVec(game::MoveTowards(Vec3{0.0F}, Vec3{0, 3, 4}, 1.0F), Vec3{0, 0.6F, 0.8F}, "part");
    // With no distance to cover there is no direction to divide out, and the result must still be
    // the point itself, not NaN.
    ExpectVec(game::MoveTowards(Vec3{1.0F}, Vec3{1.0F}, 0.0F), Vec3{1.0F}, "same point");
}

TEST(MovementRulesTest, UnknownActionIsOutOfRange) {
    // The cast makes a value that is none of the three actions; it has to throw rather than fall
    // through to some default velocity.
    EXPECT_THROW(DecideVelocity(static_cast<CharacterAction>(3), MovementProbe{}, false, Vec3{0},
                                Vec3{0}, kFly, kTuning, kDt),
                 std::out_of_range);
}

}  // namespace
