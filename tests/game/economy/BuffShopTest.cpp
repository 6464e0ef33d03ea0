/*
 * Checks the buff shop from both sides: what the button shows and what a tap on it does. Each test
 * sets a coin balance, asks for the view in one buying mode and then tries to buy in the same
 * mode, so the two answers can be compared. A purchase is followed through all its effects: coins,
 * level, the caller's callback, the shop's two events and the analytics record. Advertisements run
 * through the static Ads service, whose reward can arrive inside the call or later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/economy/BuffSettings.h"
#include "game/economy/BuffShop.h"
#include "game/persist/Buffs.h"
#include "game/persist/Inventory.h"
#include "game/sdk/Ads.h"
#include "game/sdk/AnalyticsSDK.h"
#include "game/sdk/ProductStatistics.h"
#include "tests/game/economy/BuffTestSupport.h"
#include "tests/game/persist/PersistTestSupport.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace game {
namespace {

using Calls = std::vector<std::string>;

// A world of its own (so Ads and ProductStatistics start over), the catalogue of three buffs,
// an inventory with a coin balance, and the analytics events written down.
class BuffShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProductStatistics::Init(std::make_unique<AnalyticsSDK>(
            std::make_unique<test::RecordingAnalyticsClient>(analytics)));
        // Drops whatever setting up the client has written, so a test sees only the events of its
        // own purchases.
        analytics.clear();
        Ads::Init();
        shop.OnCoinsChanged.Subscribe([this] { ++coinRefreshes; });
        shop.OnLevelBought.Subscribe([this](const Buff&) { ++levelsBought; });
    }

    void SetCoins(uint32_t coins) { inventory.SetOrCreatePurchasedItem(test::kCoinId, coins); }
    uint32_t Coins() const { return inventory.GetConsumableItemAmount(EnumConsumable::COIN); }
    // The type must be in the catalogue. The check cannot be a fatal one, since the function
    // returns a value, so an unknown type is reported and then dereferenced as null.
    const Buff& Get(EnumBuffType type) {
        const Buff* buff = nullptr;
        EXPECT_TRUE(settings.TryGet(type, buff));
        return *buff;
    }
    BuffView View(const Buff& buff, EnumBuffBuying mode) {
        return shop.DescribeView(buff, mode, "Max", "Free");
    }

    // Members are built in the order they stand in, and several need earlier ones: the inventory
    // looks items up in the catalogue, the buffs take their limits from the settings, the shop
    // works on both, and speed is found in the settings. Moving one up would use another before it
    // exists.
    engine::World world;
    Calls analytics;
    test::ItemCatalog catalog;
    Inventory inventory{catalog.Lookup()};
    BuffSettings settings{test::ThreeBuffs()};
    Buffs buffs{settings.MaxLevels()};
    BuffShop shop{inventory, buffs};
    const Buff& speed = Get(EnumBuffType::BUFF1);
    int coinRefreshes = 0;
    int levelsBought = 0;
};

TEST_F(BuffShopTest, TheFirstPurchaseCostsTheFirstPriceAndAppendsLevelOne) {
    SetCoins(130);
    EXPECT_EQ(shop.NextPrice(speed), 100U);
    EXPECT_EQ(View(speed, EnumBuffBuying::COINS).kind, BuffViewKind::Default);
    int callbacks = 0;
    EXPECT_EQ(shop.TryBuy(speed, EnumBuffBuying::COINS, [&] { ++callbacks; }), BuffPurchase::Coins);
    // 130 less the first price of 100.
    EXPECT_EQ(Coins(), 30U);
    ASSERT_EQ(buffs.List().size(), 1U);
    EXPECT_EQ(buffs.List()[0].type, EnumBuffType::BUFF1);
    EXPECT_EQ(buffs.List()[0].level, 1U);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(coinRefreshes, 1);
    EXPECT_EQ(levelsBought, 1);
    // The event names the 100 coins that were paid, not the 250 the next level costs.
    EXPECT_EQ(analytics, (Calls{"resource sink|gold|100.000000|buff|BUFF1"}));
    EXPECT_EQ(shop.NextPrice(speed), 250U);
}

TEST_F(BuffShopTest, CoinsExactlyThePriceBuyAndLeaveZero) {
    SetCoins(100);
    // In this mode an advertisement is allowed too, but coins come first as soon as they cover the
    // price.
    EXPECT_EQ(shop.TryBuy(speed, EnumBuffBuying::ALL), BuffPurchase::Coins);
    EXPECT_EQ(Coins(), 0U);
    EXPECT_EQ(buffs.GetLevel(EnumBuffType::BUFF1), 1U);
}

TEST_F(BuffShopTest, TooFewCoinsForACoinsOnlyButtonShowTheRedPriceAndChangeNothing) {
    // One coin below the price, the other side of the limit tested above.
    SetCoins(99);
    const BuffView view = View(speed, EnumBuffBuying::COINS);
    EXPECT_EQ(view.kind, BuffViewKind::NotEnough);
    EXPECT_TRUE(view.priceRed);
    EXPECT_EQ(view.priceText, "100");
    // Below the top the view names the level on offer, not the one owned, which is still 0.
    EXPECT_EQ(view.levelText, "1");
    // The button stays live although the tap buys nothing.
    EXPECT_TRUE(view.interactable);
    EXPECT_FALSE(view.adsBackground);

    int callbacks = 0;
    EXPECT_EQ(shop.TryBuy(speed, EnumBuffBuying::COINS, [&] { ++callbacks; }),
              BuffPurchase::Nothing);
    EXPECT_EQ(Coins(), 99U);
    EXPECT_TRUE(buffs.List().empty());
    // None of the counters can fall below zero, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(callbacks + coinRefreshes + levelsBought, 0);
    EXPECT_TRUE(analytics.empty());
}

TEST_F(BuffShopTest, AnAdvertisementBuysFreeOfChargeWhenCoinsFallShort) {
    SetCoins(40);
    const BuffView view = View(speed, EnumBuffBuying::ALL);
    EXPECT_EQ(view.kind, BuffViewKind::Advertisement);
    EXPECT_EQ(view.priceText, "Free");
    EXPECT_TRUE(view.adsBackground);
    EXPECT_FALSE(view.priceRed);

    int callbacks = 0;
    // The null adapter grants the reward inside the call.
    EXPECT_EQ(shop.TryBuy(speed, EnumBuffBuying::ALL, [&] { ++callbacks; }),
              BuffPurchase::Advertisement);
    EXPECT_EQ(buffs.GetLevel(EnumBuffType::BUFF1), 1U);
    EXPECT_EQ(Coins(), 40U);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(levelsBought, 1);
    // No coins moved, so the coin display is not told to refresh, while the level event still
    // fires.
    EXPECT_EQ(coinRefreshes, 0);
    EXPECT_TRUE(analytics.empty());  // nothing was spent
}

TEST_F(BuffShopTest, AnAdsOnlyButtonNeverTakesCoins) {
    SetCoins(1000);
    EXPECT_EQ(View(speed, EnumBuffBuying::ADS).kind, BuffViewKind::Advertisement);
    EXPECT_EQ(shop.TryBuy(speed, EnumBuffBuying::ADS), BuffPurchase::Advertisement);
    EXPECT_EQ(Coins(), 1000U);
    EXPECT_EQ(buffs.GetLevel(EnumBuffType::BUFF1), 1U);
}

TEST_F(BuffShopTest, WithoutAReadyVideoAnAdsButtonShowsNotEnough) {
    test::CountingAdsSDK::Counts counts;
    // Replaces the adapter SetUp started with, which grants rewards at once; Ads is then
    // initialised again on the new one.
    Ads::UseSDK(std::make_unique<test::CountingAdsSDK>(counts));  // no rewarded video ready
    Ads::Init();
    SetCoins(10);
    EXPECT_EQ(View(speed, EnumBuffBuying::ALL).kind, BuffViewKind::NotEnough);
    EXPECT_EQ(shop.TryBuy(speed, EnumBuffBuying::ALL), BuffPurchase::Nothing);
    EXPECT_EQ(counts.rewards, 0);
}

TEST_F(BuffShopTest, AtTheTopTheMaxViewShowsTheLevelAndTheButtonIsOff) {
    SetCoins(100000);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(shop.TryBuy(speed, EnumBuffBuying::COINS), BuffPurchase::Coins);
    }
    // The three prices come to 850.
    EXPECT_EQ(Coins(), 100000U - 100 - 250 - 500);
    const BuffView view = View(speed, EnumBuffBuying::ALL);
    EXPECT_EQ(view.kind, BuffViewKind::Max);
    // At the top no further level is on offer, so the text shows the level owned.
    EXPECT_EQ(view.levelText, "3");
    EXPECT_EQ(view.messageText, "Max");
    EXPECT_FALSE(view.interactable);
    EXPECT_FALSE(view.currencyIconVisible);
    // A tap at the top takes nothing.
    EXPECT_EQ(shop.TryBuy(speed, EnumBuffBuying::COINS), BuffPurchase::Nothing);
    EXPECT_EQ(Coins(), 100000U - 850);
    EXPECT_EQ(buffs.GetLevel(EnumBuffType::BUFF1), 3U);

    // BUFF3 is at the top without a single purchase, so Max does not depend on a level having been
    // bought.
    EXPECT_EQ(View(Get(EnumBuffType::BUFF3), EnumBuffBuying::ALL).kind, BuffViewKind::Max);
}

TEST_F(BuffShopTest, ARewardThatArrivesAfterTheShopHasGoneBuysNothing) {
    // With ads removed the reward is stored and not run: it stands for one that comes late.
    Ads::SetAdsIsRemoved(true);
    {
        // A second shop over the same inventory and buffs, so a level bought by its late reward
        // would show up in the buffs checked below.
        BuffShop gone(inventory, buffs);
        // The answer says that the advertisement was started, not that the level was bought: the
        // level is still 0 on the next line.
        EXPECT_EQ(gone.TryBuy(speed, EnumBuffBuying::ADS), BuffPurchase::Advertisement);
        EXPECT_EQ(buffs.GetLevel(EnumBuffType::BUFF1), 0U);
    }
    // The stored reward runs after its shop was destroyed, so it has to notice that and leave the
    // buffs alone, although they are still there.
    Ads::GrantReward();
    EXPECT_EQ(buffs.GetLevel(EnumBuffType::BUFF1), 0U);

    // The same late reward while the shop lives buys the level.
    EXPECT_EQ(shop.TryBuy(speed, EnumBuffBuying::ADS), BuffPurchase::Advertisement);
    Ads::GrantReward();
    EXPECT_EQ(buffs.GetLevel(EnumBuffType::BUFF1), 1U);
}

}  // namespace
}  // namespace game
