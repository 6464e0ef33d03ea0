/*
 * Pins down the arithmetic behind the score: which level a share of the full score falls in, how
 * halves are rounded, and how a change is clamped and reported. The level table and the rounding
 * are tested as plain values, without a world. The score component needs a live object and one
 * step to start, after which its events are collected in counters that SetValue resets. The score
 * runs from 0 to 200, and its level comes from the value divided by 200.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/CharacterLevelsCohorts.h"
#include "game/race/CharacterScore.h"
#include "game/race/ScoreRounding.h"

namespace {

using game::CharacterLevelsCohorts;
using game::CharacterScore;

TEST(CharacterLevelsCohortsTest, SharesFallInTheLevelOfTheLargestBoundNotAbove) {
    const CharacterLevelsCohorts cohorts;
    struct Case {
        float progress;
        int level;
    };
    const std::vector<Case> cases = {
        {0.0F, 0}, {0.19F, 0},  {0.2F, 1}, {0.5F, 2},  {0.6F, 3},
        {0.8F, 4}, {0.995F, 4}, {1.0F, 5}, {-0.1F, 0}, {1.5F, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cohorts.FindCohort(c.progress), c.level) << "share " << c.progress;
    }
}

// The four bad tables are empty, not starting at zero, holding a repeated bound, and descending.
TEST(CharacterLevelsCohortsTest, RejectsBoundsThatDoNotStartAtZeroOrDoNotAscend) {
    EXPECT_THROW(CharacterLevelsCohorts(std::vector<float>{}), std::invalid_argument);
    EXPECT_THROW(CharacterLevelsCohorts({0.1F, 0.5F}), std::invalid_argument);
    EXPECT_THROW(CharacterLevelsCohorts({0.0F, 0.5F, 0.5F}), std::invalid_argument);
    EXPECT_THROW(CharacterLevelsCohorts({0.0F, 0.7F, 0.3F}), std::invalid_argument);
    const CharacterLevelsCohorts three({0.0F, 0.5F, 0.9F});
    EXPECT_EQ(three.FindCohort(0.49F), 0);
    EXPECT_EQ(three.FindCohort(0.5F), 1);
    EXPECT_EQ(three.FindCohort(0.95F), 2);
}

// The constructor's invalid_argument has to come out of the codec as a BindError, the same error a
// value of the wrong JSON type gives.
TEST(CharacterLevelsCohortsTest, TemplateCodecReportsBadBoundsAsBindErrors) {
    engine::TypeRegistry registry;
    engine::BindContext ctx(registry);
    CharacterLevelsCohorts out;
    engine::FieldCodec<CharacterLevelsCohorts>::Read(nlohmann::json::parse("[0, 0.5]"), out, ctx);
    EXPECT_EQ(out.Count(), 2);
    EXPECT_THROW(engine::FieldCodec<CharacterLevelsCohorts>::Read(nlohmann::json::parse("[0.5, 1]"),
                                                                  out, ctx),
                 engine::BindError);
    // A string that merely looks like a list is refused, not parsed.
    EXPECT_THROW(engine::FieldCodec<CharacterLevelsCohorts>::Read(nlohmann::json::parse("\"0, 1\""),
                                                                  out, ctx),
                 engine::BindError);
}

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(game::RoundHalfEven(0.5F), 0);
    // 1.5 and 2.5 both give 2; rounding halves away from zero would give 3 for the second.
    EXPECT_EQ(game::RoundHalfEven(1.5F), 2);
    EXPECT_EQ(game::RoundHalfEven(2.5F), 2);
    EXPECT_EQ(game::RoundHalfEven(-2.5F), -2);
    EXPECT_EQ(game::RoundHalfEven(-3.5F), -4);
    EXPECT_EQ(game::RoundHalfEven(2.6F), 3);
    EXPECT_EQ(game::RoundHalfEven(-0.4F), 0);
    // Too large for an int, where a plain conversion would be undefined, so the result stops at
    // the largest int.
    EXPECT_EQ(game::RoundHalfEven(1e20F), std::numeric_limits<int>::max());
}

// A score component on a live object, started, with its events recorded.
class CharacterScoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        score = &world.CreateGameObject("Racer").AddComponent<CharacterScore>();
        world.Step(1.0F / 60.0F);  // runs OnStart
        // Subscribed after the start, so the records hold only what the tests do.
        score->OnChange.Subscribe([this](int d) { deltas.push_back(d); });
        score->OnLevelIncreased.Subscribe([this] { ++ups; });
        score->OnLevelDecreased.Subscribe([this] { ++downs; });
    }
    // Gets to a value through an ordinary change and then wipes the records, so that change is not
    // counted. The value must lie within 0 to 200, or clamping would miss it.
    void SetValue(int value) {
        score->Change(value - score->Value());
        deltas.clear();
        ups = downs = 0;
    }

    engine::World world;
    CharacterScore* score = nullptr;
    std::vector<int> deltas;
    int ups = 0;
    int downs = 0;
};

TEST_F(CharacterScoreTest, StartsAtTheInitialShareWithoutEvents) {
    EXPECT_EQ(score->Value(), 100);
    // 100 of 200, which is level 2.
    EXPECT_FLOAT_EQ(score->Progress(), 0.5F);
    EXPECT_EQ(score->Level(), 2);
    EXPECT_TRUE(deltas.empty());
}

TEST_F(CharacterScoreTest, ClampsToTheRangeAndReportsTheRequestedDelta) {
    SetValue(190);
    score->Change(30);
    EXPECT_EQ(score->Value(), 200);
    score->Change(-500);
    EXPECT_EQ(score->Value(), 0);
    score->Change(-5);
    EXPECT_EQ(score->Value(), 0);
    // Listeners get the requested change, not the applied one: 190 + 30 stops at 200 yet reports
    // 30, and -5 is reported even though the score was already 0.
    EXPECT_EQ(deltas, (std::vector<int>{30, -500, -5}));
}

TEST_F(CharacterScoreTest, RaisesLevelEventsOnlyWhenTheCohortChanges) {
    score->Change(20);  // 100 -> 120: share 0.6, level 2 -> 3
    EXPECT_EQ(ups, 1);
    score->Change(5);  // still level 3
    EXPECT_EQ(ups, 1);
    score->Change(-30);  // 95: level 2
    EXPECT_EQ(downs, 1);
    // 199 / 200 = 0.995, one point short of the top level.
    SetValue(199);
    EXPECT_EQ(score->Level(), 4);
    score->Change(1);
    EXPECT_EQ(score->Level(), 5);
    EXPECT_EQ(ups, 1);
    // The smallest int, written as a difference because 2147483648 itself does not fit an int.
    score->Change(int{-2147483647} - 1);  // no overflow on the way to 0
    EXPECT_EQ(score->Value(), 0);
    EXPECT_EQ(score->Level(), 0);
    // Falling from level 5 to level 0 in one change raises one event, not five.
    EXPECT_EQ(downs, 1);
}

}  // namespace
