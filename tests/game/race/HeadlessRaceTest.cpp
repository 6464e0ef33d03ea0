/*
 * Runs the shipped levels as headless races and checks who finishes, when and in what order. The
 * level tests run once per id, 1 to 12, and share one world that the suite creates before the
 * first of them and deletes after the last. Each race returns a report, which is checked against
 * its own time limit, against a second race whose player does not switch, and against a table of
 * exact finish frames. The other tests cover the list of level files, the text of a report and the
 * errors for a missing level or an unprepared world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <stdexcept>

#include "RaceTestSupport.h"
#include "game/core/GameRace.h"

namespace {

using game::RaceReport;

// Collects the numbers from file names of the form Level12.json, which gives 12. The whole name
// has to match, so Level3b.json or Level3.json.bak is passed over. Being a set, the result does
// not depend on the order in which the directory lists its files.
std::set<uint32_t> ShippedLevelIds() {
    std::set<uint32_t> ids;
    const std::regex name(R"(Level(\d+)\.json)");
    for (const auto& entry :
         std::filesystem::directory_iterator(race_test::ResourcesRoot() / "Levels")) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) {
            ids.insert(static_cast<uint32_t>(std::stoul(m[1])));
        }
    }
    return ids;
}

TEST(HeadlessRaceTest, TheCatalogueLevelsAreAllShipped) {
    std::set<uint32_t> expected;
    for (uint32_t id = 1; id <= 12; ++id) {
        expected.insert(id);
    }
    // Sets are compared whole, so an extra level file fails this as surely as a missing one.
    EXPECT_EQ(ShippedLevelIds(), expected);
}

// One world for every race: levels are built and removed in turn, as the game does.
class ShippedLevelRaceTest : public ::testing::TestWithParam<uint32_t> {
protected:
    static void SetUpTestSuite() { race = new race_test::RaceWorld(race_test::ResourcesRoot()); }
    static void TearDownTestSuite() {
        delete race;
        race = nullptr;
    }
    static race_test::RaceWorld* race;
};
race_test::RaceWorld* ShippedLevelRaceTest::race = nullptr;

TEST_P(ShippedLevelRaceTest, BothRacersFinishWhenDrivenAndARunnerNeverDoes) {
    const uint32_t id = GetParam();
    const RaceReport driven = game::RunHeadlessRace(race->world(), id, true);
    SCOPED_TRACE(game::FormatRaceReport(driven));
    // Both times are dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(driven.playerTime.has_value());
    ASSERT_TRUE(driven.botTime.has_value());
    EXPECT_LT(*driven.playerTime, driven.timeLimit);
    EXPECT_LT(*driven.botTime, driven.timeLimit);
    EXPECT_NE(driven.winner, RaceReport::Winner::None);
    // The winner is whoever crossed first.
    EXPECT_EQ(driven.winner, *driven.playerTime <= *driven.botTime ? RaceReport::Winner::Player
                                                                   : RaceReport::Winner::Bot);

    // The same level again, with a player that never switches from running.
    const RaceReport runner = game::RunHeadlessRace(race->world(), id, false);
    SCOPED_TRACE(game::FormatRaceReport(runner));
    EXPECT_FALSE(runner.playerTime.has_value());
    ASSERT_TRUE(runner.botTime.has_value());
    // The bot's course does not depend on the player.
    EXPECT_NEAR(*runner.botTime, *driven.botTime, 0.05F);
    EXPECT_EQ(runner.winner, RaceReport::Winner::Bot);
    // With the player unable to finish, the race goes on until the time limit, although the bot is
    // home earlier.
    EXPECT_NEAR(runner.simulatedSeconds, runner.timeLimit, 0.05F);
}

// The finish frame of each racer on every shipped level when the player switches. Presentation
// and speed work must leave these exactly as they are; a course or bot change that moves them on
// purpose updates the table in the same commit.
struct PinnedResult {
    uint32_t levelId;
    int playerFrame;
    int botFrame;
};
// Rows are found by levelId, not by position. Level 1, for example, has the player home at frame
// 688 and the bot 165 frames later, at 853; the player is ahead in every row.
constexpr PinnedResult kPinnedResults[] = {
    {1, 688, 853},   {2, 505, 648},    {3, 761, 1008},   {4, 796, 1027},
    {5, 1034, 1356}, {6, 1012, 1356},  {7, 1006, 1211},  {8, 1364, 1637},
    {9, 1194, 1388}, {10, 1532, 1789}, {11, 1181, 1333}, {12, 2135, 2362},
};

// Rounds instead of truncating: a float time divided by the frame length can land just under a
// whole number, and 687.9999 must count as frame 688, not 687.
int FinishFrame(float seconds) {
    return static_cast<int>(std::lround(seconds / game::kHeadlessFrame));
}

TEST_P(ShippedLevelRaceTest, ResultsArePinnedToTheFrame) {
    const uint32_t id = GetParam();
    const auto pinned = std::find_if(std::begin(kPinnedResults), std::end(kPinnedResults),
                                     [id](const PinnedResult& p) { return p.levelId == id; });
    // A level without a row fails with a message here instead of reading past the end of the
    // table.
    ASSERT_NE(pinned, std::end(kPinnedResults)) << "no pinned result for level " << id;
    const RaceReport driven = game::RunHeadlessRace(race->world(), id, true);
    ASSERT_TRUE(driven.playerTime.has_value());
    ASSERT_TRUE(driven.botTime.has_value());
    EXPECT_EQ(FinishFrame(*driven.playerTime), pinned->playerFrame) << "player, level " << id;
    EXPECT_EQ(FinishFrame(*driven.botTime), pinned->botFrame) << "bot, level " << id;
}

// The upper bound is excluded, so this gives levels 1 to 12. A new level needs this range, the
// catalogue loop and the pinned table extended together.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelRaceTest, ::testing::Range(1U, 13U),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Uses reports filled in by hand, so no race is run. Times are cut to one decimal, 41.24 to
// "41.2", and an empty time reads "dnf".
TEST(HeadlessRaceTest, ReportLineNamesTimesAndWinner) {
    RaceReport r;
    r.levelId = 3;
    r.playerTime = 41.24F;
    r.botTime = 43.0F;
    r.winner = RaceReport::Winner::Player;
    EXPECT_EQ(game::FormatRaceReport(r), "level 3: player 41.2 s, bot 43.0 s, winner player");
    r.playerTime.reset();
    r.winner = RaceReport::Winner::Bot;
    EXPECT_EQ(game::FormatRaceReport(r), "level 3: player dnf, bot 43.0 s, winner bot");
    r.botTime.reset();
    r.winner = RaceReport::Winner::None;
    EXPECT_EQ(game::FormatRaceReport(r), "level 3: player dnf, bot dnf, winner none");
}

TEST(HeadlessRaceTest, UnknownLevelAndBareWorldAreClearErrors) {
    race_test::RaceWorld race(race_test::ResourcesRoot());
    // This expects the narrower type: std::invalid_argument is itself a std::logic_error, the type
    // expected for the bare world below.
    EXPECT_THROW(game::RunHeadlessRace(race.world(), 999, true), std::invalid_argument);
    engine::World bare;
    EXPECT_THROW(game::RunHeadlessRace(bare, 1, true), std::logic_error);
}

}  // namespace
