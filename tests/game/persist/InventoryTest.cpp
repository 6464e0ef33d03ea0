/*
 * Checks how an inventory turns item ids and amounts into purchased and equipped entries, and how
 * those entries pass through a save and back. Entries are built from a catalog lookup given to the
 * inventory at construction, so ids outside the catalog are refused and a missing lookup is an
 * error of its own. Most tests change the fixture's inventory through its methods, then read the
 * two lists, where position matters as well as content. The save tests go through a DataGame,
 * which holds plain id and amount pairs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "game/persist/Inventory.h"
#include "game/persist/Save.h"
#include "tests/game/persist/PersistTestSupport.h"

namespace game {
namespace {

using test::Item;
using test::kBadge;
using test::kCoinId;
using test::kHat;
using test::kKeyId;
using test::kSkinA;
using test::kSkinB;

class InventoryTest : public ::testing::Test {
protected:
    // Must stay declared before the inventory: members are initialised in declaration order, and
    // the inventory's initialiser calls Lookup() on this one.
    test::ItemCatalog catalog;
    Inventory inventory{catalog.Lookup()};

    // Keeps the order of the equipped list, so comparing the result checks positions as well as
    // membership.
    std::vector<uint32_t> EquippedIds() const {
        std::vector<uint32_t> ids;
        for (const auto& e : inventory.Equipped()) {
            ids.push_back(e->ID());
        }
        return ids;
    }
};

TEST_F(InventoryTest, CoinsStartAtZeroAndAddingCreatesOneEntry) {
    EXPECT_EQ(inventory.GetConsumableItemAmount(EnumConsumable::COIN), 0U);
    EXPECT_EQ(inventory.AddConsumableItem(EnumConsumable::COIN, 15), 15U);
    EXPECT_EQ(inventory.AddConsumableItem(EnumConsumable::COIN, 30), 45U);
    // The second add grew the entry made by the first (15 + 30 = 45) instead of appending another.
    ASSERT_EQ(inventory.Purchased().size(), 1U);
    EXPECT_EQ(inventory.Purchased()[0]->ID(), kCoinId);
    EXPECT_EQ(inventory.Purchased()[0]->Amount, 45U);
    EXPECT_EQ(inventory.GetConsumableItemAmount(EnumConsumable::KEY), 0U);
}

TEST_F(InventoryTest, RemovingConsumablesNeverGoesBelowZero) {
    struct Case {
        uint32_t held;
        uint32_t removed;
        uint32_t left;
    };
    // Held 3, removed 5 gives 0, where plain unsigned subtraction would wrap to a huge number. The
    // maximum value checks the upper end: as a signed number it would be -1 and look smaller than
    // the 1 removed.
    for (const Case& c : {Case{3, 5, 0}, Case{3, 3, 0}, Case{3, 1, 2}, Case{0, 1, 0},
                          Case{std::numeric_limits<uint32_t>::max(), 1,
                               std::numeric_limits<uint32_t>::max() - 1}}) {
        // A fresh inventory for each case, so the entry count and amount come from that case
        // alone.
        Inventory keys(catalog.Lookup());
        // Creates the entry even for an amount of 0, which the case holding 0 relies on for its
        // size check.
        keys.SetOrCreatePurchasedItem(kKeyId, c.held);
        EXPECT_EQ(keys.RemoveConsumableItem(EnumConsumable::KEY, c.removed), c.left)
            << c.held << " - " << c.removed;
        // The entry stays, even at 0.
        ASSERT_EQ(keys.Purchased().size(), 1U);
        EXPECT_EQ(keys.Purchased()[0]->Amount, c.left);
    }
}

TEST_F(InventoryTest, AmountsWrapOnOverflow) {
    inventory.SetOrCreatePurchasedItem(kCoinId, std::numeric_limits<uint32_t>::max());
    // Amounts are 32-bit unsigned: 4294967295 + 2 wraps to 1, and likewise + 3 below wraps to 2.
    EXPECT_EQ(inventory.AddConsumableItem(EnumConsumable::COIN, 2), 1U);
    inventory.AddPurchaseItem(kSkinA, std::numeric_limits<uint32_t>::max());
    inventory.AddPurchaseItem(kSkinA, 3);
    EXPECT_EQ(inventory.GetItemAmount(kSkinA), 2U);
}

TEST_F(InventoryTest, PurchasesGrowTheFirstEntryOrAppend) {
    inventory.AddPurchaseItem(kSkinA, 1);
    inventory.AddPurchaseItem(kHat, 2);
    inventory.AddPurchaseItem(kSkinA, 4);
    ASSERT_EQ(inventory.Purchased().size(), 2U);
    EXPECT_EQ(inventory.GetItemAmount(kSkinA), 5U);
    inventory.SetOrCreatePurchasedItem(kHat, 9);
    EXPECT_EQ(inventory.GetItemAmount(kHat), 9U);

    Inventory::ItemRef found;
    EXPECT_TRUE(inventory.IsPurchasedItem(kHat, found));
    // The hat was bought second and stays at index 1, although the skin was bought again after it.
    EXPECT_EQ(found, inventory.Purchased()[1]);
    EXPECT_FALSE(inventory.IsPurchasedItem(kSkinB, found));
    // A miss clears the out parameter, which still held the hat entry from the call before.
    EXPECT_EQ(found, nullptr);
}

TEST_F(InventoryTest, BalanceSumsDuplicateEntriesButWritesTheFirst) {
    // Only a loaded save can hold two entries of one item.
    DataGame data;
    data.inventory.purchased = {Item(10, kCoinId), Item(5, kCoinId)};
    inventory.Load(data);
    EXPECT_EQ(inventory.GetConsumableItemAmount(EnumConsumable::COIN), 15U);
    // The sum is 10 + 5 = 15, plus 1 makes 16, and that total is written to the first entry. The
    // second still holds 5, so the next balance is 16 + 5 = 21.
    EXPECT_EQ(inventory.AddConsumableItem(EnumConsumable::COIN, 1), 16U);
    EXPECT_EQ(inventory.Purchased()[0]->Amount, 16U);
    EXPECT_EQ(inventory.GetConsumableItemAmount(EnumConsumable::COIN), 21U);
}

TEST_F(InventoryTest, OneItemPerSlotAndTheNewOneDisplacesTheOld) {
    for (uint32_t id : {kSkinA, kSkinB, kHat, kBadge}) {
        inventory.AddPurchaseItem(id, 1);
    }
    // The result is false here even though the item gets equipped, so the outcome is read from the
    // equipped list instead.
    EXPECT_FALSE(inventory.TryEquipItem(kSkinA));
    EXPECT_FALSE(inventory.TryEquipItem(kHat));
    EXPECT_FALSE(inventory.TryEquipItem(kSkinB));  // same slot as kSkinA, takes its place
    // kSkinB stands at index 0, ahead of the hat that was equipped before it: it took over the old
    // skin's position.
    EXPECT_EQ(EquippedIds(), (std::vector<uint32_t>{kSkinB, kHat}));
    EXPECT_FALSE(inventory.IsEquippedItem(kSkinA));

    EXPECT_FALSE(inventory.TryEquipItem(kBadge));  // no slot: nothing happens
    EXPECT_FALSE(inventory.TryEquipItem(kSkinB));  // already equipped: nothing happens
    EXPECT_EQ(EquippedIds(), (std::vector<uint32_t>{kSkinB, kHat}));

    // Equipped entries are the purchased objects themselves until the next load.
    EXPECT_EQ(inventory.Equipped()[0], inventory.Purchased()[1]);
}

TEST_F(InventoryTest, EquippingWhatIsNotPurchasedDoesNothing) {
    EXPECT_FALSE(inventory.TryEquipItem(kSkinA));
    EXPECT_TRUE(inventory.Equipped().empty());
}

TEST_F(InventoryTest, SaveThenLoadKeepsIdsAmountsAndOrder) {
    inventory.AddPurchaseItem(kHat, 1);
    inventory.AddConsumableItem(EnumConsumable::COIN, 120);
    inventory.AddPurchaseItem(kSkinA, 1);
    inventory.AddConsumableItem(EnumConsumable::KEY, 2);
    inventory.TryEquipItem(kSkinA);
    inventory.TryEquipItem(kHat);
    inventory.AddPurchaseItem(kSkinA, 2);  // the equipped entry is the same object: it sees this

    DataGame data;
    inventory.Save(data);
    EXPECT_EQ(data.inventory.purchased, (std::vector<DataItem>{Item(1, kHat), Item(120, kCoinId),
                                                               Item(3, kSkinA), Item(2, kKeyId)}));
    // Equipped items are saved in the order they were equipped, not bought. The skin's amount is 3
    // because the later purchase of 2 went into the shared entry.
    EXPECT_EQ(data.inventory.equipped, (std::vector<DataItem>{Item(3, kSkinA), Item(1, kHat)}));

    Inventory loaded(catalog.Lookup());
    loaded.Load(data);
    DataGame again;
    loaded.Save(again);
    EXPECT_EQ(again.inventory, data.inventory);
    // After a load the two lists are separate objects.
    loaded.AddPurchaseItem(kSkinA, 1);
    Inventory::ItemRef equipped;
    ASSERT_TRUE(loaded.IsEquippedItem(kSkinA, equipped));
    // The purchase just made raised only the purchased entry, to 4; the equipped one keeps the 3
    // it was loaded with.
    EXPECT_EQ(equipped->Amount, 3U);
    // Though the entries are separate, both refer to the same item object, compared here by
    // address. Index 2 is the skin's place in the saved order.
    EXPECT_EQ(&equipped->Item(), &loaded.Purchased()[2]->Item());
}

TEST_F(InventoryTest, UnknownItemRaisesOnPurchaseAndIsDroppedOnLoad) {
    inventory.AddConsumableItem(EnumConsumable::COIN, 5);
    EXPECT_THROW(
        {
            try {
                inventory.AddPurchaseItem(777, 1);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Invalid config: 777");
                // EXPECT_THROW checks only the type, so the message is compared inside and the
                // exception passed on to it.
                throw;
            }
        },
        std::runtime_error);
    DataGame data;
    data.inventory.purchased = {Item(1, kSkinA)};
    data.inventory.equipped = {Item(1, 778)};
    EXPECT_NO_THROW(inventory.Load(data));
    // Loading replaces what was held: the 5 coins added above are gone and only the saved skin
    // remains.
    ASSERT_EQ(inventory.Purchased().size(), 1U);
    EXPECT_EQ(inventory.Purchased()[0]->ID(), kSkinA);
    EXPECT_TRUE(inventory.Equipped().empty());
    // Counts the equipped 778 dropped by the load; the 777 that threw earlier is not included.
    EXPECT_EQ(inventory.TakeRefusedValues(), 1);
}

TEST_F(InventoryTest, WithoutConfigurationOnlyEntryCreationFails) {
    Inventory unbound;
    DataGame empty;
    // An empty save has no entries to build, so the lookup is not needed; one purchased item is
    // enough to make the next load throw.
    EXPECT_NO_THROW(unbound.Load(empty));
    empty.inventory.purchased = {Item(1, kSkinA)};
    EXPECT_THROW(unbound.Load(empty), std::logic_error);
    EXPECT_EQ(unbound.GetConsumableItemAmount(EnumConsumable::COIN), 0U);
    EXPECT_THROW(unbound.AddConsumableItem(EnumConsumable::COIN, 1), std::logic_error);
}

TEST_F(InventoryTest, SaveHoldsOneInventoryForTheWholeGame) {
    // Compares addresses: both calls must return a reference to the same object.
    EXPECT_EQ(&Save::Inventory(), &Save::Inventory());
}

}  // namespace
}  // namespace game
