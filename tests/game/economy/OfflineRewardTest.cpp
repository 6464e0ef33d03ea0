/*
 * Checks a bonus for the time a player was away, measured by the trusted clock and not by the
 * device. Each run of the game is a PlaySession, and the data saved by one is loaded by the next,
 * so the gap between their trusted times is the absence. The bonus is 20 per whole hour, paid once
 * and for at most a day. Further tests cover losing focus and a saved time that cannot be read.
 */
#include "game/economy/OfflineReward.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "tests/game/economy/TimeRewardTestSupport.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using test::At;
using test::TrustedClock;

ConfOfflineReward Config() {
    ConfOfflineReward config;
    config.strid = "@time_rewards/offline_reward";
    config.bonusPerHour = 20;
    config.item.item.protoId = 166039439U;
    return config;
}

// One run of the game: a world whose trusted clock reports trusted, the device showing device,
// and an offline reward loaded from saved.
struct PlaySession {
    // The clock is started before the reward is built and loaded, so the trusted time is already
    // there when Load looks at the saved entry time.
    PlaySession(const ConfOfflineReward& config, DataGame& saved, DateTime device, DateTime trusted)
        : clock(world, device) {
        clock.Start(trusted);
        reward = std::make_unique<OfflineReward>(config, clock.net());
        reward->Load(saved);
    }
    // Starts from empty data, so the next session sees only what the reward itself wrote.
    DataGame Saved() {
        DataGame data;
        reward->Save(data);
        return data;
    }

    // The order matters: the clock is built on the world and the reward uses the clock, so they
    // have to be destroyed in reverse.
    engine::World world;
    TrustedClock clock;
    std::unique_ptr<OfflineReward> reward;
};

class OfflineRewardTest : public testing::Test {
protected:
    ConfOfflineReward config = Config();
};

TEST_F(OfflineRewardTest, AnAbsenceIsPaidPerWholeHourOnce) {
    DataGame fresh;
    PlaySession first(config, fresh, At(1), At(1));
    EXPECT_TRUE(first.reward->IsAvailable());
    EXPECT_EQ(first.reward->CalculateOfflineBonus(), 0U);
    DataGame saved = first.Saved();
    // The time is saved as text with the month before the day, so this is 1 June.
    EXPECT_EQ(saved.timeRewards.offline.lastEntryTime, "06/01/2026 10:00:00");

    PlaySession second(config, saved, At(1, 15, 40), At(1, 15, 40));
    EXPECT_EQ(second.reward->Absence(), 5h + 40min);
    // 5 h 40 min counts as five whole hours, and 5 * 20 = 100. The 40 minutes pay nothing.
    EXPECT_EQ(second.reward->CalculateOfflineBonus(), 100U);
    EXPECT_EQ(second.reward->TakeOfflineBonus(), 100U);
    EXPECT_EQ(second.reward->TakeOfflineBonus(), 0U);

    // Saved after the bonus was taken, with the entry time moved on. With the first session's time
    // still in place, the third run would see 5 h 41 min and pay another 100.
    DataGame again = second.Saved();
    PlaySession third(config, again, At(1, 15, 41), At(1, 15, 41));
    EXPECT_EQ(third.reward->CalculateOfflineBonus(), 0U) << "that absence was paid already";
}

TEST_F(OfflineRewardTest, TryGetRewardNeverPaysAnItem) {
    DataGame fresh;
    PlaySession run(config, fresh, At(1), At(1));
    // Starts as a valid pointer so that the null check proves the call cleared it.
    const ConfRewardItem* item = &config.item;
    EXPECT_FALSE(run.reward->TryGetReward(item));
    EXPECT_EQ(item, nullptr);
    run.clock.deviceNow += 90min;
    EXPECT_EQ(run.reward->CalculateOfflineTime(), 90min);
}

struct Absence {
    const char* name;
    std::chrono::seconds deviceSkew;  // how far off the device clock is in the second run
    std::chrono::seconds away;        // trusted time between the runs
    uint32_t bonus;
};

class OfflineAbsenceTest : public OfflineRewardTest, public testing::WithParamInterface<Absence> {};

TEST_P(OfflineAbsenceTest, TheTrustedClockMeasuresTheAbsence) {
    DataGame fresh;
    PlaySession first(config, fresh, At(1), At(1));
    DataGame saved = first.Saved();
    const DateTime back = At(1) + GetParam().away;
    // Only the trusted time differs by the absence. The device is shifted by the skew on top,
    // which must not change the bonus.
    PlaySession second(config, saved, back + GetParam().deviceSkew, back);
    EXPECT_EQ(second.reward->CalculateOfflineBonus(), GetParam().bonus);
}

// Three hours pay 60 whether the device is right, ten days ahead or a year behind. A week is 168
// hours but counts as 24, so it pays 480 and not 3360. A negative absence pays 0, which matters
// because the bonus is unsigned.
INSTANTIATE_TEST_SUITE_P(Absences, OfflineAbsenceTest,
                         testing::Values(Absence{"ThreeHours", 0s, 3h, 60},
                                         Absence{"DeviceTenDaysAhead", 240h, 3h, 60},
                                         Absence{"DeviceAYearBehind", -8760h, 3h, 60},
                                         Absence{"UnderAnHour", 0s, 59min, 0},
                                         Absence{"AWeekIsCappedAtADay", 0s, 168h, 24 * 20},
                                         Absence{"TrustedTimeWentBack", 0s, -5h, 0}),
                         [](const testing::TestParamInfo<Absence>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(OfflineRewardTest, AFocusLossKeepsTheTimeThePlayerLeftForTheSave) {
    DataGame fresh;
    PlaySession run(config, fresh, At(1), At(1));
    run.clock.deviceNow = At(1, 10, 30);
    run.world.NotifyFocus(false);
    EXPECT_FALSE(run.reward->IsAvailable());
    EXPECT_EQ(run.reward->CalculateOfflineTime(), TimeSpan::zero());
    // The trusted time is gone by now, yet the save holds 10:30, the moment focus was lost, and
    // not the 10:00 at which the session began.
    EXPECT_EQ(run.Saved().timeRewards.offline.lastEntryTime, "06/01/2026 10:30:00");
}

TEST_F(OfflineRewardTest, ASavedTimeThatDoesNotReadFailsTheLoad) {
    DataGame fresh;
    PlaySession run(config, fresh, At(1), At(1));
    DataGame bad;
    bad.timeRewards.offline.lastEntryTime = "yesterday";
    // Unreadable text is reported to the caller as an exception and is not treated like a first
    // run without a saved time.
    EXPECT_THROW(run.reward->Load(bad), TimeFormatError);
}

}  // namespace
}  // namespace game
