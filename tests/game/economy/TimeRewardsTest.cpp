/*
 * Checks how the daily and offline rewards are chosen, started and saved. A TimeRewards starts
 * with placeholders that give nothing, and its Init replaces them with real rewards as the
 * switches and the configuration allow. The tests pass it small configurations built in memory or
 * the packed bundle, and they set up a TrustedClock before Init so that time comes from a loopback
 * server. Loading and saving then go through DataGame, and in the last test through a real save
 * file that is read back.
 */
#include "game/economy/TimeRewards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/base/NullReferenceError.h"
#include "game/base/Settings.h"
#include "game/configs/BundleWriter.h"
#include "game/configs/Configs.h"
#include "game/configs/ConfigsExtensions.h"
#include "game/economy/DailyReward.h"
#include "game/economy/DateTime.h"
#include "game/economy/NullTimeReward.h"
#include "game/economy/OfflineReward.h"
#include "game/meta/MemoryStream.h"
#include "game/persist/GameData.h"
#include "game/persist/Persister.h"
#include "tests/game/economy/TimeRewardTestSupport.h"
#include "tests/game/persist/PersistTestSupport.h"

namespace game {
namespace {

using test::At;
using test::TrustedClock;

const std::filesystem::path kShippedBundle =
    std::filesystem::path(VARNOLT_BINARY_DIR) / "resources/ext_config/configs/packed_bundle.bytes";

// A configuration holding only what the test adds.
std::unique_ptr<Configs> ConfigsOf(const std::vector<const ConfBase*>& records) {
    // The records are packed into bundle bytes and loaded again, so the tests use the same loading
    // path as a real configuration. With an empty list this gives a valid configuration that holds
    // no records.
    BundleWriter writer;
    for (const ConfBase* record : records) {
        writer.AddRecord(*record);
    }
    auto configs = std::make_unique<Configs>();
    // EXPECT is used because the ASSERT macros return without a value, which does not compile in a
    // function that returns a pointer.
    EXPECT_TRUE(configs->Load(std::make_unique<metagen::MemoryStream>(writer.Build(1))));
    return configs;
}

void ExpectNull(ITimeReward& reward) {
    EXPECT_NE(dynamic_cast<NullTimeReward*>(&reward), nullptr);
    EXPECT_FALSE(reward.IsAvailable());
    const ConfRewardItem dummy;
    // The pointer starts at a real object, so finding nullptr afterwards proves that the failed
    // call cleared it and did not just leave it alone.
    const ConfRewardItem* item = &dummy;
    EXPECT_FALSE(reward.TryGetReward(item));
    EXPECT_EQ(item, nullptr);
}

class TimeRewardsTest : public testing::Test {
protected:
    engine::World world;
    // The catalog must stay above the inventory: members are built in the order of declaration,
    // and the inventory is built from the catalog's lookup.
    test::ItemCatalog catalog;
    Inventory inventory{catalog.Lookup()};
};

TEST_F(TimeRewardsTest, BothArePlaceholdersUntilInit) {
    TimeRewards rewards;
    ExpectNull(rewards.Daily());
    ExpectNull(rewards.Offline());
}

// What the build's own switches give: with them off (the shipped build) both rewards stay
// null, no trusted clock is made and the save's time-reward record keeps its defaults.
TEST_F(TimeRewardsTest, TheBuildSettingsDecideWhichRewardsAreReal) {
    // The clock is configured before Init, so a NetTime made by a switched-on reward asks the
    // loopback server and not a real one.
    TrustedClock clock(world, At(1));
    clock.Serve(At(1));
    const auto configs = ConfigsOf({});
    ConfDailyReward daily;
    daily.strid = TimeRewards::kDailyConfig;
    daily.id = Configs::ID(daily.strid);
    daily.days.resize(7);
    ConfOfflineReward offline;
    offline.strid = TimeRewards::kOfflineConfig;
    offline.id = Configs::ID(offline.strid);
    const auto both = ConfigsOf({&daily, &offline});
    TimeRewards rewards;
    rewards.Init(*both, inventory);
    // The results are compared with the switches and not with fixed values, so the test holds for
    // a build with either reward on or off.
    EXPECT_EQ(dynamic_cast<DailyReward*>(&rewards.Daily()) != nullptr,
              Settings::DAILY_REWARD_ENABLE);
    EXPECT_EQ(dynamic_cast<OfflineReward*>(&rewards.Offline()) != nullptr,
              Settings::OFFLINE_REWARD_ENABLE);
    const bool anyOn = Settings::DAILY_REWARD_ENABLE || Settings::OFFLINE_REWARD_ENABLE;
    EXPECT_EQ(world.FindObjectOfType<NetTime>() != nullptr, anyOn);

    DataGame saved;
    rewards.Daily().Load(saved);
    rewards.Offline().Load(saved);
    // Saving goes into a second, untouched DataGame. An entry time found there can only have been
    // written by a real reward, since a placeholder writes none.
    DataGame written;
    rewards.Daily().Save(written);
    rewards.Offline().Save(written);
    EXPECT_EQ(written.timeRewards.daily.lastEntryTime.empty(), !Settings::DAILY_REWARD_ENABLE);
    EXPECT_EQ(written.timeRewards.offline.lastEntryTime.empty(), !Settings::OFFLINE_REWARD_ENABLE);
    if (!anyOn) {
        EXPECT_EQ(written, DataGame());
    }
}

TEST_F(TimeRewardsTest, ASwitchedOnRewardWithoutItsRecordFailsTheStart) {
    TrustedClock clock(world, At(1));
    const auto empty = ConfigsOf({});
    TimeRewards rewards;
    // The error is caught by hand because its message is checked too; EXPECT_THROW checks the type
    // alone.
    try {
        rewards.InitOfflineReward(*empty, true);
        FAIL() << "no error";
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Not found config for offline reward.");
    }
    EXPECT_THROW(rewards.InitDailyReward(*empty, inventory, true), NullReferenceError);
    // Both failed starts must leave the placeholders in place, so that callers still get a usable
    // object from Daily and Offline.
    ExpectNull(rewards.Daily());
    ExpectNull(rewards.Offline());
    // Switched off, nothing is looked for.
    rewards.Init(*empty, inventory, TimeRewardSwitches{false, false});
    ExpectNull(rewards.Daily());
}

// The shipped design data, switched on as a developer build would: a seven-day calendar and an
// offline bonus, registered before the other holders and written into the save file.
TEST_F(TimeRewardsTest, TheShippedRewardsGoIntoTheSave) {
    if (!VARNOLT_HAS_PACKED_BUNDLE) {
        GTEST_SKIP() << "built without the tools, so no bundle is packed";
    }
    test::TempDir dir;
    // This world hides the fixture's member of the same name and is made for the temporary
    // directory, where the save file goes.
    auto world = test::MakeWorld(dir.path());
    TrustedClock clock(*world, At(1));
    // Trusted time must be available before the rewards start and the save is made, since the
    // entry times checked below come from it.
    clock.Start(At(1));
    Configs configs;
    ASSERT_TRUE(ConfigsExtensions::LoadFile(configs, kShippedBundle));
    TimeRewards rewards;
    // The switches are given explicitly, so the test covers the real rewards whatever the build
    // settings say. The reference casts below throw if a placeholder is still there.
    rewards.Init(configs, inventory, TimeRewardSwitches{true, true});
    auto& daily = dynamic_cast<DailyReward&>(rewards.Daily());
    auto& offline = dynamic_cast<OfflineReward&>(rewards.Offline());
    EXPECT_EQ(daily.DaysCount(), 7);
    EXPECT_GT(configs.Get<ConfOfflineReward>(TimeRewards::kOfflineConfig).bonusPerHour, 0U);

    GameData data("test", *world);
    data.RegisterPersistentStructures({&rewards.Daily(), &rewards.Offline(), &inventory});
    data.TryLoadOrCreateNew();
    const ConfRewardItem* item = nullptr;
    ASSERT_TRUE(daily.TakeReward(item));
    EXPECT_EQ(item->item.amount, 50U);
    ASSERT_EQ(data.SaveLocal().Code, PersistCode::OK);

    DataSave save;
    // The file is decoded afresh into another DataSave, so the checks below see what reached the
    // disk and not what the rewards hold in memory.
    ASSERT_EQ(Persister::LoadFromFile(save, data.DataFile(), data.AesSecret()).Code,
              PersistCode::OK);
    EXPECT_EQ(save.local.timeRewards.daily.dayIndex, 1U);
    EXPECT_EQ(save.local.timeRewards.daily.lastEntryTime, "06/01/2026 10:00:00");
    // Times are saved with the month first. The next reward is a full day after the one taken:
    // taken on 1 June at 10:00, due on 2 June at 10:00.
    EXPECT_EQ(save.local.timeRewards.daily.nextRewardTime, "06/02/2026 10:00:00");
    EXPECT_EQ(save.local.timeRewards.offline.lastEntryTime, "06/01/2026 10:00:00");
    EXPECT_TRUE(offline.IsAvailable());
}

}  // namespace
}  // namespace game
