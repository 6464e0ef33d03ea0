// The market and the level rewards on the design data the build packs from data/: a player can
// buy and wear everything offered, and every reward names an item of the kind it claims.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/economy/LevelReward.h"
#include "game/economy/LevelRewardProgression.h"
#include "game/economy/Market.h"
#include "tests/game/economy/EconomyFixture.h"

namespace economy_test {
namespace {

// This bundle lies in the build tree, not in the source tree, and it is there to load only when
// the build had the tools that pack it.
const std::filesystem::path kBundle =
    std::filesystem::path(VARNOLT_BINARY_DIR) / "resources/ext_config/configs/packed_bundle.bytes";

class ShippedEconomy : public EconomyFixture {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a build without the bundle
        // reports these tests as skipped instead of failing on a missing file.
        if (!VARNOLT_HAS_PACKED_BUNDLE) {
            GTEST_SKIP() << "built without the tools, so no bundle is packed";
        }
        ASSERT_TRUE(ConfigsExtensions::LoadFile(configs, kBundle)) << kBundle;
    }

    // The skin record a skin offer names, or nullptr.
    const ConfSkin* SkinOf(const ConfBaseShopItem& item) {
        // The pointer form of dynamic_cast gives nullptr for another kind of offer, so the protoId
        // of a consumable is never looked up as a skin.
        return dynamic_cast<const ConfSkinShopItem*>(&item) != nullptr
                   ? configs.Find<ConfSkin>(item.itemAmount.protoId)
                   : nullptr;
    }
};

TEST_F(ShippedEconomy, EveryOfferCanBeBoughtAndWorn) {
    const Market market(configs, "@market/market", inventory);
    ASSERT_FALSE(market.Sections().empty());
    uint32_t total = 0;
    int skins = 0;
    for (const Market::MarketSection& section : market.Sections()) {
        EXPECT_FALSE(section.PreviewPath.empty());
        for (const auto& item : section.Shop->Items()) {
            total += item->price;
        }
    }
    // The player gets exactly the sum of all prices. Every purchase below must therefore succeed,
    // and the balance of 0 at the end shows that the shop charged the listed prices and nothing
    // else.
    SetCoins(total);
    // A set drops duplicates, so its size falls behind the skin count as soon as two skins share a
    // price: five skins with one shared price leave four entries.
    std::set<uint32_t> prices;
    for (const Market::MarketSection& section : market.Sections()) {
        BaseShop& shop = *section.Shop;
        ASSERT_GT(shop.ItemsCount(), 0);
        for (const auto& item : shop.Items()) {
            SCOPED_TRACE(item->previewPath);
            EXPECT_GT(item->itemAmount.amount, 0u);
            if (shop.Type() == EnumShopType::SKIN) {
                ASSERT_NE(SkinOf(*item), nullptr) << "a skin offer names a skin";
                prices.insert(item->price);
                ++skins;
            } else {
                ASSERT_EQ(shop.Type(), EnumShopType::CONSUMABLE);
                EXPECT_NE(configs.Find<ConfConsumable>(item->itemAmount.protoId), nullptr);
            }
            ASSERT_EQ(shop.TryBuyItem(*item), PurchaseResult::Purchased);
            // Equipping comes right after buying and the state is checked at once, because the
            // next skin takes over the one slot they share.
            shop.TryEquipItem(*item);
            if (shop.Type() == EnumShopType::SKIN) {
                EXPECT_EQ(shop.GetItemShopState(*item), ItemShopState::Equipment);
            }
        }
    }
    EXPECT_EQ(Coins(), 0u);
    EXPECT_GE(skins, 5);
    EXPECT_EQ(prices.size(), static_cast<size_t>(skins)) << "each skin has a price of its own";
    EXPECT_EQ(inventory.Equipped().size(), 1u) << "skins share one slot";
}

TEST_F(ShippedEconomy, LevelRewardsAreSkinsThatAFewWinsUnlock) {
    const auto& record = configs.Get<ConfLevelItemRewards>("@level_rewards/level_reward");
    EXPECT_GT(record.minProgressPerLevel, 0);
    // The progress per level is a range, so its lower end must be above zero for a win to move the
    // bar and must not pass the upper end.
    EXPECT_LE(record.minProgressPerLevel, record.maxProgressPerLevel);
    ASSERT_GE(record.items.size(), 2u);
    for (const ConfLevelRewardItem& reward : record.items) {
        ASSERT_NE(reward.item, nullptr);
        EXPECT_EQ(reward.itemType, EnumShopType::SKIN);
        EXPECT_NE(SkinOf(*reward.item), nullptr) << reward.item->itemAmount.protoId;
        EXPECT_FALSE(reward.openPreviewIcon.empty());
        EXPECT_FALSE(reward.hidedPreviewIcon.empty());
    }

    LevelReward saved;
    LevelRewardProgression progression(configs, "@level_rewards/level_reward", saved, inventory);
    ASSERT_TRUE(progression.HasReward());
    int wins = 0;
    // The limit of 100 ends the loop if wins never fill the bar. The count is then 100 and the
    // upper bound below fails, instead of the test hanging.
    while (!progression.ProgressIsFull() && wins < 100) {
        progression.ChangeProgress(true);
        ++wins;
    }
    EXPECT_GE(wins, 2);
    EXPECT_LE(wins, 6);
}

}  // namespace
}  // namespace economy_test
