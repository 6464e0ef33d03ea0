/*
 * Buys buff levels with coins, writes them to disk and reads them back, to show that levels and
 * wallet are saved and restored together. The first test plays two runs over one directory: each
 * has its own inventory, buffs and game data, and registers the first two with the third before
 * loading. The second test skips the file and passes the state through a plain record.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/economy/BuffSettings.h"
#include "game/economy/BuffShop.h"
#include "game/persist/Buffs.h"
#include "game/persist/GameData.h"
#include "game/persist/Inventory.h"
#include "game/persist/Save.h"
#include "tests/game/economy/BuffTestSupport.h"
#include "tests/game/persist/PersistTestSupport.h"

namespace game {
namespace {

// The levels bought in one run come back in the next through the real save file.
TEST(BuffSave, BoughtLevelsAndTheCoinsPaidSurviveASaveAndALoad) {
    test::TempDir dir;
    const std::unique_ptr<engine::World> world = test::MakeWorld(dir.path());
    const test::ItemCatalog catalog;
    const BuffSettings settings(test::ThreeBuffs());
    const Buff* speed = nullptr;
    const Buff* coins = nullptr;
    // The pointer refers to a buff of the settings, which therefore stand outside the block and
    // serve both runs.
    ASSERT_TRUE(settings.TryGet(EnumBuffType::BUFF1, speed));
    ASSERT_TRUE(settings.TryGet(EnumBuffType::BUFF2, coins));
    {
        // The objects of the first run end with this block, so the second run can know the
        // purchases only from the file.
        Inventory inventory(catalog.Lookup());
        Buffs buffs(settings.MaxLevels());
        GameData data("0.01.2", *world);
        data.RegisterPersistentStructures({&inventory, &buffs});
        ASSERT_EQ(data.TryLoadOrCreateNew().Status, LoadOrCreateStatus::NEW);
        inventory.AddConsumableItem(EnumConsumable::COIN, 600);
        BuffShop shop(inventory, buffs);
        ASSERT_EQ(shop.TryBuy(*coins, EnumBuffBuying::COINS), BuffPurchase::Coins);
        ASSERT_EQ(shop.TryBuy(*speed, EnumBuffBuying::COINS), BuffPurchase::Coins);
        ASSERT_EQ(shop.TryBuy(*speed, EnumBuffBuying::COINS), BuffPurchase::Coins);
        ASSERT_TRUE(data.SaveLocal().IsOk());
    }
    Inventory inventory(catalog.Lookup());
    Buffs buffs(settings.MaxLevels());
    GameData data("0.01.2", *world);
    data.RegisterPersistentStructures({&inventory, &buffs});
    ASSERT_EQ(data.TryLoadOrCreateNew().Status, LoadOrCreateStatus::LOAD);
    EXPECT_EQ(buffs.GetLevel(EnumBuffType::BUFF1), 2U);
    EXPECT_EQ(buffs.GetLevel(EnumBuffType::BUFF2), 1U);
    EXPECT_EQ(buffs.GetLevel(EnumBuffType::BUFF3), 0U);
    // A buff that was never bought has no entry at all; asking for its level still gives 0.
    ASSERT_EQ(buffs.List().size(), 2U);
    EXPECT_EQ(buffs.List()[0].type, EnumBuffType::BUFF2);  // in the order bought
    // One level of BUFF2 for 150 and two of BUFF1 for 100 and 250 leave 100 of the 600 coins.
    EXPECT_EQ(inventory.GetConsumableItemAmount(EnumConsumable::COIN), 600U - 150 - 100 - 250);
}

TEST(BuffSave, TheSaveHoldsTheBuffsBesideTheInventory) {
    Save::Buffs().UpgradeLevel(EnumBuffType::BUFF3);
    DataGame state;
    Save::Buffs().Save(state);
    ASSERT_EQ(state.buffs.buffs.size(), 1U);
    EXPECT_EQ(state.buffs.buffs[0].type, EnumBuffType::BUFF3);
    DataGame fresh;
    // Loading replaces what was there, so a record without buffs clears the level bought above. It
    // also leaves these shared buffs empty for whatever test runs next.
    Save::Buffs().Load(fresh);
    EXPECT_TRUE(Save::Buffs().List().empty());
}

}  // namespace
}  // namespace game
