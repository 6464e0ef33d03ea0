/*
 * Drives the daily reward calendar with a trusted clock whose answers the tests choose, checking
 * which day is due, what it pays and when the streak is lost. The fixture starts the clock, loads
 * a fresh save into the reward, and the tests then move time with ComeBack and take what is due.
 * Parameterised cases vary how late the player returns and how wrong the device clock is. The
 * restart case builds the objects anew for each run, so progress passes from one run to the next
 * through the save file.
 */
#include "game/economy/DailyReward.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/persist/GameData.h"
#include "tests/game/economy/TimeRewardTestSupport.h"
#include "tests/game/persist/PersistTestSupport.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using test::At;
using test::kCoinId;
using test::kKeyId;
using test::kSkinA;
using test::TrustedClock;

ConfRewardItem Reward(uint32_t protoId, uint32_t amount) {
    ConfRewardItem item;
    item.iconPath = "UI/Rewards/" + std::to_string(protoId);
    item.item.protoId = protoId;
    item.item.amount = amount;
    return item;
}

// The unique items are offered first; the reserve is what the day pays when they are already owned
// or the list is empty.
ConfDailyRewardDay Day(std::vector<ConfRewardItem> unique, ConfRewardItem reserve) {
    ConfDailyRewardDay day;
    day.items.uniqueItems = std::move(unique);
    day.items.reserveItem = std::move(reserve);
    return day;
}

// Three days: a skin unless it is owned, then coins; coins only; keys, or coins once owned.
ConfDailyReward Calendar() {
    ConfDailyReward calendar;
    calendar.days = {Day({Reward(kSkinA, 1)}, Reward(kCoinId, 10)), Day({}, Reward(kCoinId, 20)),
                     Day({Reward(kKeyId, 3)}, Reward(kCoinId, 50))};
    return calendar;
}

class DailyRewardTest : public testing::Test {
protected:
    DailyRewardTest() : inventory(catalog.Lookup()) {}

    // A reward on a fresh save, with the trusted clock at trusted.
    DailyReward& Fresh(DateTime trusted) {
        // The clock starts before the load so that the fresh save can take its times from it:
        // Fresh(At(1)) gives a last entry of At(1) and a next reward at At(2).
        clock.Start(trusted);
        reward = std::make_unique<DailyReward>(calendar, clock.net(), inventory);
        DataGame fresh;
        reward->Load(fresh);
        return *reward;
    }
    // Takes the reward for real, so a successful call moves the calendar on. Zero can only mean
    // that nothing was taken, since the calendar has no item with an amount of zero.
    uint32_t TakenAmount() {
        const ConfRewardItem* item = nullptr;
        return reward->TakeReward(item) ? item->item.amount : 0;
    }

    // The order of these members matters: clock is built on world and inventory on the catalog's
    // lookup. The reward comes last, so it is destroyed before the calendar, clock and inventory
    // it was given.
    engine::World world;
    TrustedClock clock{world, At(1)};
    test::ItemCatalog catalog;
    Inventory inventory;
    ConfDailyReward calendar = Calendar();
    std::unique_ptr<DailyReward> reward;
};

TEST_F(DailyRewardTest, AFreshSaveOwesTheFirstDayAtOnce) {
    DailyReward& daily = Fresh(At(1));
    EXPECT_TRUE(daily.IsAvailable());
    EXPECT_EQ(daily.DaysCount(), 3);
    EXPECT_EQ(daily.LastEntryTime(), At(1));
    EXPECT_EQ(daily.NextRewardTime(), At(2));
    const ConfRewardItem* item = nullptr;
    ASSERT_TRUE(daily.TryGetReward(item));
    EXPECT_EQ(item->item.protoId, kSkinA);
    EXPECT_TRUE(daily.TryGetReward(item)) << "looking does not take";
}

TEST_F(DailyRewardTest, WithoutTheTrustedTimeOnlyTheFirstDayIsDueAndNothingIsTaken) {
    clock.server.AnswerWith(200, {});  // no date: the clock never becomes available
    DailyReward daily(calendar, clock.net(), inventory);
    DataGame fresh;
    daily.Load(fresh);
    EXPECT_FALSE(daily.IsAvailable());
    EXPECT_FALSE(daily.RewardIsWasted());
    const ConfRewardItem* item = nullptr;
    EXPECT_TRUE(daily.TryGetReward(item));
    // item still points at the first day's reward from the call above, so the nullptr that follows
    // shows that a refused take clears it. Looking works without the trusted time; taking does
    // not.
    EXPECT_FALSE(daily.TakeReward(item));
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(daily.DayIndex(), 0);
}

TEST_F(DailyRewardTest, ATakenDayIsDueAgainOnlyAFullDayLater) {
    Fresh(At(1));
    EXPECT_EQ(TakenAmount(), 1U);  // the skin
    EXPECT_EQ(reward->DayIndex(), 1);
    // A second take in the same visit pays nothing, although the index already names the second
    // day.
    EXPECT_EQ(TakenAmount(), 0U);
    // One second before the second day falls due; the next visit is at the due moment itself,
    // which already counts.
    clock.ComeBack(At(2, 9, 59, 59), At(2, 9, 59, 59));
    EXPECT_FALSE(reward->HasRewardNotReceived());
    clock.ComeBack(At(2, 10), At(2, 10));
    EXPECT_TRUE(reward->HasRewardNotReceived());
    EXPECT_EQ(TakenAmount(), 20U);
    EXPECT_EQ(reward->DayIndex(), 2);
}

struct Lateness {
    const char* name;
    // Counted from the moment the reward falls due, not from the last take. A value of 86400 s is
    // therefore 48 hours after the take and keeps the streak; one second more loses it.
    std::chrono::seconds afterDue;
    bool wasted;
};

class DailyRewardLatenessTest : public DailyRewardTest,
                                public testing::WithParamInterface<Lateness> {};

TEST_P(DailyRewardLatenessTest, MoreThanAFullDayLateLosesTheStreak) {
    Fresh(At(1));
    ASSERT_EQ(TakenAmount(), 1U);
    // Read before the clock moves, because finding the streak lost also changes the next reward
    // time.
    const DateTime entry = reward->NextRewardTime() + GetParam().afterDue;
    clock.ComeBack(entry, entry);
    EXPECT_EQ(reward->RewardIsWasted(), GetParam().wasted);
    const ConfRewardItem* item = nullptr;
    if (!GetParam().wasted) {
        ASSERT_TRUE(reward->TryGetReward(item));
        EXPECT_EQ(item->item.amount, 20U);  // the second day
        return;
    }
    EXPECT_FALSE(reward->TryGetReward(item)) << "the call that finds the streak lost pays nothing";
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(reward->DayIndex(), 0);
    // The losing call puts the index back to 0 and counts the next day from this entry. As on a
    // fresh save, the first day is then due at once, so the second call finds it.
    EXPECT_EQ(reward->NextRewardTime(), entry + 24h);
    ASSERT_TRUE(reward->TryGetReward(item));
    EXPECT_EQ(item->item.protoId, kSkinA);  // the calendar starts again
}

INSTANTIATE_TEST_SUITE_P(Entries, DailyRewardLatenessTest,
                         testing::Values(Lateness{"OnTime", 0s, false},
                                         Lateness{"ADayLate", 86400s, false},
                                         Lateness{"ADayAndASecondLate", 86401s, true},
                                         Lateness{"AWeekLate", 7 * 86400s, true}),
                         [](const testing::TestParamInfo<Lateness>& info) {
                             // The returned text becomes part of the test's name, so each must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(DailyRewardTest, AfterTheLastDayTheCalendarStartsAgainADayLater) {
    Fresh(At(1));
    std::vector<uint32_t> paid;
    paid.push_back(TakenAmount());
    for (int day = 2; day <= 3; ++day) {
        clock.ComeBack(At(day), At(day));
        paid.push_back(TakenAmount());
    }
    // One skin, 20 coins and 3 keys. The third day pays keys, not its reserve of 50 coins, because
    // the inventory still holds none.
    EXPECT_EQ(paid, (std::vector<uint32_t>{1, 20, 3}));
    EXPECT_EQ(reward->DayIndex(), 0);
    // The index is 0 as on a fresh save, but here the first day has to wait for its due time.
    EXPECT_FALSE(reward->HasRewardNotReceived()) << "the first day again, but not today";
    EXPECT_EQ(TakenAmount(), 0U);
    clock.ComeBack(At(4), At(4));
    const ConfRewardItem* item = nullptr;
    ASSERT_TRUE(reward->TakeReward(item));
    EXPECT_EQ(item->item.protoId, kSkinA);  // the reward screen, not the test, fills the inventory
    EXPECT_EQ(reward->DayIndex(), 1);
}

TEST_F(DailyRewardTest, OwnedUniqueItemsLeaveTheReserve) {
    DailyReward& daily = Fresh(At(1));
    EXPECT_EQ(daily.GetItemForTheDay(0).item.protoId, kSkinA);
    EXPECT_EQ(daily.GetItemForTheDay(1).item.amount, 20U);  // no unique items at all
    // Ownership is looked up on each call, not fixed at load: index 0 gives the skin before this
    // line and the 10 coins after it.
    inventory.AddPurchaseItem(kSkinA, 1);
    inventory.AddPurchaseItem(kKeyId, 1);
    EXPECT_EQ(daily.GetItemForTheDay(0).item.protoId, kCoinId);
    EXPECT_EQ(daily.GetItemForTheDay(0).item.amount, 10U);
    EXPECT_EQ(daily.GetItemForTheDay(2).item.amount, 50U);
    // Indexes count from zero, so with three days 2 is the last valid one and 3 is just past the
    // end.
    EXPECT_THROW(daily.GetItemForTheDay(3), std::out_of_range);
    EXPECT_THROW(daily.GetItemForTheDay(-1), std::out_of_range);
}

TEST_F(DailyRewardTest, TimeGoingBackwardsPaysNothing) {
    Fresh(At(10));
    ASSERT_EQ(TakenAmount(), 1U);
    // A week before the last entry. An early return neither pays nor counts as a lost streak, so
    // the index stays on the second day.
    clock.ComeBack(At(3), At(3));
    EXPECT_FALSE(reward->RewardIsWasted());
    EXPECT_FALSE(reward->HasRewardNotReceived());
    EXPECT_EQ(TakenAmount(), 0U);
    EXPECT_EQ(reward->DayIndex(), 1);
}

TEST_F(DailyRewardTest, AFocusLossMakesTheRewardUnavailableUntilTheNextAnswer) {
    Fresh(At(1));
    ASSERT_EQ(TakenAmount(), 1U);
    // Losing focus drops the trusted time, which leaves no enter time to measure the due time
    // against.
    world.NotifyFocus(false);
    EXPECT_FALSE(reward->IsAvailable());
    EXPECT_FALSE(reward->EnterTime().has_value());
    EXPECT_EQ(TakenAmount(), 0U);
}

struct DeviceSkew {
    const char* name;
    std::chrono::seconds skew;
};

class DailyRewardSkewTest : public DailyRewardTest,
                            public testing::WithParamInterface<DeviceSkew> {};

// The device clock is set far off before the first run and left there: the trusted time alone
// decides when the next day is due.
TEST_P(DailyRewardSkewTest, AWrongDeviceClockDoesNotPayADayTwice) {
    // Must be set before Fresh starts the clock, so that the save is created while the device is
    // already wrong.
    clock.deviceNow = At(1) + GetParam().skew;
    Fresh(At(1));
    ASSERT_EQ(TakenAmount(), 1U);
    EXPECT_EQ(reward->NextRewardTime(), At(2));
    clock.ComeBack(At(1, 15) + GetParam().skew, At(1, 15));
    EXPECT_EQ(TakenAmount(), 0U);
    // The skew is subtracted here. In the TenDaysAhead case the device jumps from ten days ahead
    // to ten days behind while the trusted time moves on by one hour, and still nothing is paid.
    clock.ComeBack(At(1, 16) - GetParam().skew, At(1, 16));
    EXPECT_EQ(TakenAmount(), 0U);
    clock.ComeBack(At(2, 10) + GetParam().skew, At(2, 10));
    EXPECT_EQ(TakenAmount(), 20U);
}

INSTANTIATE_TEST_SUITE_P(Skews, DailyRewardSkewTest,
                         testing::Values(DeviceSkew{"TenDaysAhead", 10 * 86400s},
                                         DeviceSkew{"TenYearsBehind", -3650 * 86400s}),
                         [](const testing::TestParamInfo<DeviceSkew>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DailyRewardTest, SavingAndLoadingKeepsTheDayAndBothTimesToTheSecond) {
    // The clock stands 750 ms past the saved second, so the exact comparisons below hold only if
    // the times come from the saved text and not from the clock.
    clock.Start(At(1, 7, 8, 9) + 750ms);
    DailyReward first(calendar, clock.net(), inventory);
    DataGame saved;
    saved.timeRewards.daily.dayIndex = 2;
    // The month comes first: this is 1 June, and the next reward is on 2 June.
    saved.timeRewards.daily.lastEntryTime = "06/01/2026 07:08:09";
    saved.timeRewards.daily.nextRewardTime = "06/02/2026 07:08:09";
    first.Load(saved);
    EXPECT_EQ(first.DayIndex(), 2);
    EXPECT_EQ(first.LastEntryTime(), At(1, 7, 8, 9));
    EXPECT_EQ(first.NextRewardTime(), At(2, 7, 8, 9));
    DataGame written;
    first.Save(written);
    EXPECT_EQ(written.timeRewards.daily.dayIndex, 2U);
    EXPECT_EQ(written.timeRewards.daily.lastEntryTime, "06/01/2026 07:08:09");
    EXPECT_EQ(written.timeRewards.daily.nextRewardTime, "06/02/2026 07:08:09");
}

TEST_F(DailyRewardTest, ASavedTimeThatDoesNotReadFailsTheLoad) {
    clock.Start(At(1));
    DailyReward daily(calendar, clock.net(), inventory);
    DataGame saved;
    // With the month first, 13 is out of range; the other time is valid, so this one causes the
    // failure.
    saved.timeRewards.daily.lastEntryTime = "13/01/2026 07:08:09";
    saved.timeRewards.daily.nextRewardTime = "06/02/2026 07:08:09";
    EXPECT_THROW(daily.Load(saved), TimeFormatError);
    // The first time is made valid again so that the empty next time alone can fail the second
    // load.
    saved.timeRewards.daily.lastEntryTime = "06/01/2026 07:08:09";
    saved.timeRewards.daily.nextRewardTime = "";
    EXPECT_THROW(daily.Load(saved), TimeFormatError);
}

TEST_F(DailyRewardTest, ADayBeyondTheCalendarIsRefused) {
    clock.Start(At(1));
    DailyReward daily(calendar, clock.net(), inventory);
    DataGame saved;
    // Three days allow indexes 0 to 2. The value is counted as refused and the calendar starts at
    // day 0, without the load failing.
    saved.timeRewards.daily.dayIndex = 4;
    daily.Load(saved);
    EXPECT_EQ(daily.DayIndex(), 0);
    EXPECT_EQ(daily.TakeRefusedValues(), 1);
}

// Two runs of the game on one data directory: the reward taken in the first is saved in the
// save file and not paid again in the second.
TEST(DailyRewardRestartTest, ARewardTakenIsNotTakenAgainAfterARestart) {
    test::TempDir dir;
    test::ItemCatalog catalog;
    const ConfDailyReward calendar = Calendar();
    // Plays one run from start to save. Each call makes its own world, clock, inventory and reward
    // on the shared directory, and all of them are gone before the next run begins.
    auto run = [&](DateTime trusted, const std::function<void(DailyReward&)>& play) {
        auto world = test::MakeWorld(dir.path());
        TrustedClock clock(*world, trusted);
        clock.Start(trusted);
        Inventory inventory(catalog.Lookup());
        DailyReward daily(calendar, clock.net(), inventory);
        GameData data("test", *world);
        // Registration comes before loading so that the load fills both objects, and the later
        // save writes them. The clock is already running by then, as a new save needs its time.
        data.RegisterPersistentStructures({&daily, &inventory});
        data.TryLoadOrCreateNew();
        play(daily);
        EXPECT_EQ(data.SaveLocal().Code, PersistCode::OK);
    };
    run(At(1), [](DailyReward& daily) {
        const ConfRewardItem* item = nullptr;
        ASSERT_TRUE(daily.TakeReward(item));
        EXPECT_EQ(item->item.protoId, kSkinA);
    });
    run(At(1, 20), [](DailyReward& daily) {
        EXPECT_EQ(daily.DayIndex(), 1);
        // Ten hours into the day the due time is still the one from the first run; counting anew
        // from this start would give a later one.
        EXPECT_EQ(daily.NextRewardTime(), At(2));
        const ConfRewardItem* item = nullptr;
        EXPECT_FALSE(daily.TakeReward(item));
    });
    run(At(2, 10), [](DailyReward& daily) {
        const ConfRewardItem* item = nullptr;
        ASSERT_TRUE(daily.TakeReward(item));
        EXPECT_EQ(item->item.amount, 20U);
    });
}

}  // namespace
}  // namespace game
