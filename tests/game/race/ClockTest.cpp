// A level races the same however long its world has lived: the frame clock and the physics
// clock never drift apart, so hours of idle time change nothing.

#include <gtest/gtest.h>

#include "RaceTestSupport.h"
#include "game/core/GameRace.h"

namespace {

using game::RaceReport;

constexpr double kIdleSeconds = 3.0 * 3600.0;

// Steps the world with nothing in it for kIdleSeconds of world time, in frames of the longest
// length the clock accepts, which keeps the frame count (not the physics steps) small.
void Idle(engine::World& world) {
    const float frame = world.time().maximumDeltaTime;
    while (world.time().time < kIdleSeconds) {
        world.Step(frame);
    }
    // Back to the headless rhythm, whatever fraction of a step the long frames left over.
    world.Step(game::kHeadlessFrame);
}

void ExpectSameRace(const RaceReport& fresh, const RaceReport& aged) {
    SCOPED_TRACE("fresh: " + game::FormatRaceReport(fresh) +
                 "; aged: " + game::FormatRaceReport(aged));
    EXPECT_EQ(aged.playerTime, fresh.playerTime);
    EXPECT_EQ(aged.botTime, fresh.botTime);
    EXPECT_EQ(aged.winner, fresh.winner);
    EXPECT_EQ(aged.timeLimit, fresh.timeLimit);
    EXPECT_EQ(aged.simulatedSeconds, fresh.simulatedSeconds);
    EXPECT_EQ(aged.frames, fresh.frames);
}

class ClockTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ClockTest, LevelRacesAlikeAfterHoursOfIdleWorldTime) {
    const uint32_t level = GetParam();
    race_test::RaceWorld fresh;
    const RaceReport first = game::RunHeadlessRace(fresh.world(), level, true);

    race_test::RaceWorld aged;
    Idle(aged.world());
    ASSERT_GE(aged.world().time().time, kIdleSeconds);
    ExpectSameRace(first, game::RunHeadlessRace(aged.world(), level, true));
    // And again in the same world, right after the first race.
    ExpectSameRace(first, game::RunHeadlessRace(aged.world(), level, true));
}

// The autopilot plays level after level in one world: what raced before changes nothing.
TEST(RaceHistoryTest, EveryLevelRacesAlikeAfterTheOthersInOneWorld) {
    race_test::RaceWorld shared;
    for (uint32_t level = 1; level <= 12; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const RaceReport after = game::RunHeadlessRace(shared.world(), level, true);
        race_test::RaceWorld fresh;
        ExpectSameRace(game::RunHeadlessRace(fresh.world(), level, true), after);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ClockTest, ::testing::Range(1U, 13U),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
