// A new player's way through the economy in whole games, headless, over the shipped design data:
// coins into a buff level and a skin, the daily reward, the offline reward after an absence
// the trusted clock measures, a level reward filled over wins; then a restart from the save
// finds every part of it. With the shipped settings the time rewards are the null ones and
// nothing of them reaches the save.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "game/base/Settings.h"
#include "game/core/G.h"
#include "game/core/GameSettings.h"
#include "game/core/GameWorld.h"
#include "game/core/PlayerProgress.h"
#include "game/economy/BuffShop.h"
#include "game/economy/DailyReward.h"
#include "game/economy/LevelRewardProgression.h"
#include "game/economy/Market.h"
#include "game/economy/NetTime.h"
#include "game/economy/NullTimeReward.h"
#include "game/economy/OfflineReward.h"
#include "game/persist/Save.h"
#include "game/persist/dump/SaveDump.h"
#include "tests/e2e/GameOnDisk.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

constexpr const char* kDeviceId = "economy-device";
constexpr const char* kArrival = "Date: Thu, 24 Dec 2026 06:00:00 GMT";
// Three hours and a minute later: three whole hours of offline bonus.
constexpr const char* kReturn = "Date: Thu, 24 Dec 2026 09:01:00 GMT";

class EconomyJourneyTest : public e2e::GameOnDiskTest {
protected:
    void Start(const char* dateHeader) {
        clock.AnswerWith(200, {dateHeader});
        // Where the time rewards are on, the trusted time must be known before they are asked.
        StartGame(kDeviceId, clock.Url(),
                  game::Settings::DAILY_REWARD_ENABLE ? Wait::TrustedTime : Wait::StartUp);
    }
    game::DailyReward* Daily() {
        return dynamic_cast<game::DailyReward*>(&Root()->TimeRewards().Daily());
    }
    game::OfflineReward* Offline() {
        return dynamic_cast<game::OfflineReward*>(&Root()->TimeRewards().Offline());
    }
    const game::Buff& FirstBuff() {
        const game::Buff* buff = nullptr;
        EXPECT_TRUE(game::GameSettings::Buffs().TryGet(game::EnumBuffType::BUFF1, buff));
        return *buff;
    }

    test_support::LoopbackHttpServer clock;
};

TEST_F(EconomyJourneyTest, ANewPlayersPurchasesAndRewardsAllSurviveARestart) {
    if (!game::Settings::DAILY_REWARD_ENABLE || !game::Settings::OFFLINE_REWARD_ENABLE) {
        GTEST_SKIP() << "the time rewards are switched off in this build (the developer preset "
                        "switches them on)";
    }
    Start(kArrival);
    Inventory().AddConsumableItem(game::EnumConsumable::COIN, 3000);

    // A buff level for coins.
    game::BuffShop buffs(Inventory(), game::Save::Buffs());
    const game::Buff& buff = FirstBuff();
    const uint32_t buffPrice = buffs.NextPrice(buff);
    buffs.TryBuy(buff, game::EnumBuffBuying::COINS);
    // The buff's settings belong to this game and go with it; its type is what the save keeps.
    const game::EnumBuffType buffType = buff.Type;
    EXPECT_EQ(game::Save::Buffs().GetLevel(buffType), 1U);

    // A skin bought and worn: the dearest one the coins left can pay.
    game::Market market(Root()->Configs(), "@market/market", Inventory());
    game::BaseShop* skinShop = nullptr;
    for (const auto& section : market.Sections()) {
        if (section.Shop->Type() == game::EnumShopType::SKIN) {
            skinShop = section.Shop.get();
        }
    }
    ASSERT_NE(skinShop, nullptr);
    game::BaseShop& skins = *skinShop;
    const game::ConfBaseShopItem* skin = nullptr;
    for (int i = 0; i < skins.ItemsCount(); ++i) {
        const game::ConfBaseShopItem& item = skins.GetItemAt(i);
        if (item.price > 0 && item.price <= Coins() &&
            (skin == nullptr || item.price > skin->price)) {
            skin = &item;
        }
    }
    ASSERT_NE(skin, nullptr);
    const uint32_t skinPrice = skin->price;
    EXPECT_EQ(skins.TryBuyItem(*skin), game::PurchaseResult::Purchased);
    skins.TryEquipItem(*skin);  // answers false whatever it did; the inventory says
    const uint32_t skinId = skin->itemAmount.protoId;
    EXPECT_TRUE(Inventory().IsEquippedItem(skinId));

    // The first day's reward, paid the way the daily screen pays it.
    const game::ConfRewardItem* day = nullptr;
    ASSERT_TRUE(Daily()->TakeReward(day));
    const uint32_t coinsBeforeDay = Coins();
    Inventory().AddPurchaseItem(day->item.protoId, day->item.amount);
    const uint32_t dayCoins = Coins() - coinsBeforeDay;
    const uint32_t dayItem = day->item.protoId;
    const uint32_t dayAmount = Inventory().GetItemAmount(dayItem);
    EXPECT_FALSE(Daily()->TakeReward(day)) << "the same day paid twice";

    // A level reward filled over wins until its item is the player's.
    game::LevelRewardProgression progression(Root()->Configs(), "@level_rewards/level_reward",
                                             game::Save::Progress().LevelReward(), Inventory());
    ASSERT_TRUE(progression.HasReward());
    const uint32_t rewardItem = progression.RewardItem()->item->itemAmount.protoId;
    for (int win = 0; win < 20 && !progression.ProgressIsFull(); ++win) {
        progression.ChangeProgress(true);
    }
    ASSERT_TRUE(progression.ProgressIsFull());
    progression.ApplyItemToInventory();
    EXPECT_TRUE(Inventory().IsPurchasedItem(rewardItem));
    const uint32_t coinsAtQuit = Coins();
    EXPECT_EQ(coinsAtQuit, 3000U - buffPrice - skinPrice + dayCoins);
    QuitGame();

    // Back three hours later: the offline bonus is due once, the rest is as it was left.
    Start(kReturn);
    EXPECT_EQ(game::Save::Buffs().GetLevel(buffType), 1U);
    EXPECT_TRUE(Inventory().IsPurchasedItem(skinId));
    EXPECT_TRUE(Inventory().IsEquippedItem(skinId));
    EXPECT_TRUE(Inventory().IsPurchasedItem(rewardItem));
    EXPECT_EQ(Inventory().GetItemAmount(dayItem), dayAmount);
    EXPECT_EQ(Coins(), coinsAtQuit);
    EXPECT_EQ(Daily()->DayIndex(), 1);
    EXPECT_FALSE(Daily()->TakeReward(day)) << "the next day's reward came after three hours";
    const uint32_t bonus = Offline()->TakeOfflineBonus();
    EXPECT_EQ(bonus, 3 * 20U);  // the shipped bonus is 20 coins an hour
    EXPECT_EQ(Offline()->TakeOfflineBonus(), 0U);
    Inventory().AddConsumableItem(game::EnumConsumable::COIN, bonus);
    const uint32_t coinsAfterBonus = Coins();
    QuitGame();

    // Once more at the same time: the bonus is not paid again, the coins it gave stay.
    Start(kReturn);
    EXPECT_EQ(Coins(), coinsAfterBonus);
    EXPECT_EQ(Offline()->TakeOfflineBonus(), 0U);
    QuitGame();
    // The save holds the reward times the trusted clock gave.
    const nlohmann::json daily = SaveFile()["local"]["timeRewards"]["daily"];
    EXPECT_EQ(daily["dayIndex"], 1) << daily;
    EXPECT_NE(daily["nextRewardTime"], "") << daily;
}

TEST_F(EconomyJourneyTest, WithTheShippedSettingsTheTimeRewardsAreNullAndSaveNothing) {
    if (game::Settings::DAILY_REWARD_ENABLE || game::Settings::OFFLINE_REWARD_ENABLE) {
        GTEST_SKIP() << "this build switches the time rewards on";
    }
    Start(kArrival);
    EXPECT_NE(dynamic_cast<game::NullTimeReward*>(&Root()->TimeRewards().Daily()), nullptr);
    EXPECT_NE(dynamic_cast<game::NullTimeReward*>(&Root()->TimeRewards().Offline()), nullptr);
    EXPECT_EQ(clock.requests(), 0) << "the trusted clock was asked with no reward to time";
    QuitGame();
    const nlohmann::json rewards = SaveFile()["local"]["timeRewards"];
    EXPECT_EQ(rewards["daily"]["dayIndex"], 0) << rewards;
    EXPECT_EQ(rewards["daily"]["lastEntryTime"], "") << rewards;
    EXPECT_EQ(rewards["daily"]["nextRewardTime"], "") << rewards;
    EXPECT_EQ(rewards["offline"]["lastEntryTime"], "") << rewards;
}

}  // namespace
