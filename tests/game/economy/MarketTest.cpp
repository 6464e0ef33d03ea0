// Buying and equipping through the shops, the market built from its record, and the errors of
// the shop factory.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/economy/BaseShop.h"
#include "game/economy/Market.h"
#include "game/economy/ShopFactory.h"
#include "game/persist/GameData.h"
#include "tests/game/economy/EconomyFixture.h"

namespace economy_test {
namespace {

// Drives shops and markets end to end against one shared configuration and one shared inventory.
// SetUp registers the shop, loot and market records and then loads them, after which each test
// asks the factory for a shop or builds a Market directly. Buying and equipping change the
// fixture's inventory, and the tests read the result back from there, so a purchase made through
// one shop counts against the coins available in another. The parameterized suites cover the price
// boundaries and the error texts, and one test repeats a real save and load after each purchase
// attempt.
constexpr uint32_t kSkinsShop = 4001;
constexpr uint32_t kGoodsShop = 4002;
constexpr uint32_t kBrokenShop = 4003;
constexpr uint32_t kLootItem = 3001;
// No record is registered under this id. It is used both for a direct factory call and as the
// target of a market section.
constexpr uint32_t kNoRecord = 4444;

constexpr uint32_t kClassicPrice = 0;
constexpr uint32_t kDiverPrice = 450;
constexpr uint32_t kGliderPrice = 2000;
constexpr uint32_t kKeysPrice = 300;  // three keys
constexpr uint32_t kBadgePrice = 10;

// Two shops and the markets around them, one of each kind the tests need.
class ShopTest : public EconomyFixture {
protected:
    // The tests rely on the order of items and sections given here, because they address them by
    // index. LoadConfigs comes after the last Add, so the markets can point at shops by id.
    void SetUp() override {
        ConfBaseShop skins;
        skins.id = kSkinsShop;
        skins.strid = "@market/skins_shop";
        skins.shopType = EnumShopType::SKIN;
        // Index 0 is the free item, 1 the diver and 2 the glider. The purchase cases store these
        // indexes as plain numbers.
        skins.confItems.push_back(ShopItem(kClassic, kClassicPrice));
        skins.confItems.push_back(ShopItem(kDiver, kDiverPrice));
        skins.confItems.push_back(ShopItem(kGlider, kGliderPrice));
        Add(skins);

        ConfBaseShop goods;
        goods.id = kGoodsShop;
        goods.strid = "@market/goods_shop";
        goods.shopType = EnumShopType::CONSUMABLE;
        // The price covers the whole entry of three keys, not one key, so two purchases cost 600
        // coins and give six keys.
        goods.confItems.push_back(ShopItem(kKey, kKeysPrice, 3, false));
        goods.confItems.push_back(ShopItem(kBadge, kBadgePrice, 1, false));
        Add(goods);

        ConfBaseShop broken;
        broken.id = kBrokenShop;
        broken.strid = "@market/broken_shop";
        broken.shopType = EnumShopType::CONSUMABLE;
        // The shop itself can be created and its item read. The error appears when the item is
        // bought, because the item's id has no record.
        broken.confItems.push_back(ShopItem(kUnknown, 100, 1, false));
        Add(broken);

        // A record that exists but is not a shop, which lets the error tests tell a wrong kind
        // from a missing id.
        ConfLootItem loot;
        loot.id = kLootItem;
        loot.strid = "@loot/coin";
        Add(loot);

        AddMarket("@market/market", true,
                  {{"UI/Market/SkinsTab", kSkinsShop}, {"UI/Market/GoodsTab", kGoodsShop}});
        AddMarket("@market/empty", false, {});
        // The first section is valid, so the error expected from this market can only come from
        // the second one.
        AddMarket("@market/not_a_shop", false,
                  {{"UI/Market/SkinsTab", kSkinsShop}, {"UI/Market/LootTab", kLootItem}});
        // Loading accepts the dangling shop id. The error is raised when a Market is built from
        // this record.
        AddMarket("@market/no_shop", false, {{"UI/Market/Tab", kNoRecord}});
        LoadConfigs();
    }

    // Only the text id is set here, so tests find a market by that text or by the number
    // Configs::ID gives for it.
    void AddMarket(const std::string& strid, bool confirm,
                   const std::vector<std::pair<std::string, uint32_t>>& sections) {
        ConfBaseMarket market;
        market.strid = strid;
        market.needPurchaseConfirmation = confirm;
        for (const auto& [preview, shop] : sections) {
            ConfBaseMarketSection section;
            section.previewPath = preview;
            section.shopProto = shop;
            market.sections.push_back(section);
        }
        Add(market);
    }

    // Each call creates a new shop owned by the caller, while the purchases it makes land in the
    // fixture's inventory and outlive it.
    std::unique_ptr<BaseShop> Shop(uint32_t id) {
        return ShopFactory::CreateShop(configs, id, inventory);
    }
};

// Follows one item from not purchased to purchased, to equipped, and back to purchased once
// another item takes its slot.
TEST_F(ShopTest, ItemStatesFollowPurchasesAndEquips) {
    auto shop = Shop(kSkinsShop);
    // Both references point into the configuration's own item list, so they stay usable through
    // all the purchases below.
    const ConfBaseShopItem& diver = shop->GetItemAt(1);
    const ConfBaseShopItem& glider = shop->GetItemAt(2);
    // Checks the single state and the two separate flags together. They can tell different
    // stories: an item that is worn but not owned is NotPurchased while IsEquipped is true.
    auto expect = [&](const ConfBaseShopItem& item, ItemShopState state, bool has, bool equipped) {
        EXPECT_EQ(shop->GetItemShopState(item), state) << item.itemAmount.protoId;
        const ItemSaveState save = shop->GetStateForItem(item);
        EXPECT_EQ(save.IsHas, has) << item.itemAmount.protoId;
        EXPECT_EQ(save.IsEquipped, equipped) << item.itemAmount.protoId;
    };
    SetCoins(5000);
    expect(diver, ItemShopState::NotPurchased, false, false);

    ASSERT_EQ(shop->TryBuyItem(diver), PurchaseResult::Purchased);
    expect(diver, ItemShopState::Purchased, true, false);

    EXPECT_FALSE(shop->TryEquipItem(diver));  // the inventory's answer, false in every case
    expect(diver, ItemShopState::Equipment, true, true);

    // Another skin of the same slot takes the slot over.
    ASSERT_EQ(shop->TryBuyItem(glider), PurchaseResult::Purchased);
    shop->TryEquipItem(glider);
    expect(glider, ItemShopState::Equipment, true, true);
    expect(diver, ItemShopState::Purchased, true, false);
    // Only the two purchases cost anything: 5000 - 450 - 2000 leaves 2550, and equipping is free.
    EXPECT_EQ(Coins(), 5000 - kDiverPrice - kGliderPrice);

    // Worn without being owned (no purchase path does this): only ownership counts.
    const ConfBaseShopItem& classic = shop->GetItemAt(0);
    inventory.Equip(std::make_shared<Inventory::InventoryAmountItem>(kClassic, 1, lookup));
    expect(classic, ItemShopState::NotPurchased, false, true);
}

// The return value of TryEquipItem cannot show a refusal, so the test looks at the inventory's
// equipped items instead.
TEST_F(ShopTest, EquippingNeedsAnOwnedItemWithASlot) {
    auto skins = Shop(kSkinsShop);
    auto goods = Shop(kGoodsShop);
    // Enough for the badge at 10 coins. The diver at 450 is never bought here, which makes it the
    // item that is not owned.
    SetCoins(100);
    skins->TryEquipItem(skins->GetItemAt(1));  // not bought
    ASSERT_EQ(goods->TryBuyItem(goods->GetItemAt(1)), PurchaseResult::Purchased);
    goods->TryEquipItem(goods->GetItemAt(1));  // bought, but it has no slot
    EXPECT_TRUE(inventory.Equipped().empty());
    EXPECT_EQ(goods->GetItemShopState(goods->GetItemAt(1)), ItemShopState::Purchased);
}

// One attempt to buy from a fresh inventory. On NoMoney, coinsAfter has to equal coins, since a
// refused purchase must not take anything.
struct PurchaseCase {
    const char* name;
    uint32_t coins;
    int item;  // index in the skins shop
    PurchaseResult result;
    uint32_t coinsAfter;
};

// The parameter comes through WithParamInterface because ShopTest already derives from
// testing::Test, and TestWithParam would bring in a second copy of that base.
class PurchaseTest : public ShopTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseTest, PaysThePriceForTheItemOrChangesNothing) {
    const PurchaseCase& c = GetParam();
    auto shop = Shop(kSkinsShop);
    // With zero coins SetCoins is not called at all, so those cases run on the inventory just as
    // the fixture leaves it.
    if (c.coins > 0) {
        SetCoins(c.coins);
    }
    // The whole saved form is kept, not just the coin count, so a refused purchase that altered
    // anything else in it would also fail the test.
    const DataInventory before = Saved();
    const ConfBaseShopItem& item = shop->GetItemAt(c.item);

    // Has to be asked before buying, because a successful purchase spends the coins. With exactly
    // 450 coins the answer is yes beforehand, and none are left afterwards.
    EXPECT_EQ(shop->HaveMoney(item.price), c.result == PurchaseResult::Purchased);
    EXPECT_EQ(shop->TryBuyItem(item), c.result);
    EXPECT_EQ(Coins(), c.coinsAfter);
    if (c.result == PurchaseResult::NoMoney) {
        EXPECT_EQ(Saved(), before);
    } else {
        EXPECT_EQ(inventory.GetItemAmount(item.itemAmount.protoId), 1u);
        EXPECT_EQ(shop->GetItemShopState(item), ItemShopState::Purchased);
    }
}

// The price of 450 is tested from both sides: 449 coins are refused and kept, 450 leave 0, and
// 1000 leave 550. The last case buys the item with price 0 without any coins. The case names
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Coins, PurchaseTest,
    ::testing::Values(
        PurchaseCase{"OneCoinShort", kDiverPrice - 1, 1, PurchaseResult::NoMoney, kDiverPrice - 1},
        PurchaseCase{"NoCoinsAtAll", 0, 1, PurchaseResult::NoMoney, 0},
        PurchaseCase{"ExactlyThePrice", kDiverPrice, 1, PurchaseResult::Purchased, 0},
        PurchaseCase{"MoreThanThePrice", 1000, 1, PurchaseResult::Purchased, 1000 - kDiverPrice},
        PurchaseCase{"FreeItemWithoutCoins", 0, 0, PurchaseResult::Purchased, 0}),
    [](const ::testing::TestParamInfo<PurchaseCase>& info) { return info.param.name; });

TEST_F(ShopTest, BuyingAnOwnedItemAddsToItsEntry) {
    auto goods = Shop(kGoodsShop);
    SetCoins(1000);
    // Two keys are there before the shop is used, so the purchases must join an entry the shop did
    // not create.
    inventory.AddConsumableItem(EnumConsumable::KEY, 2);
    const ConfBaseShopItem& keys = goods->GetItemAt(0);
    ASSERT_EQ(goods->TryBuyItem(keys), PurchaseResult::Purchased);
    ASSERT_EQ(goods->TryBuyItem(keys), PurchaseResult::Purchased);
    EXPECT_EQ(goods->TryBuyItem(keys), PurchaseResult::Purchased);
    EXPECT_EQ(goods->TryBuyItem(keys), PurchaseResult::NoMoney);  // 100 coins left
    // Three purchases of three keys on top of the first two make 11. The refused fourth adds none.
    EXPECT_EQ(inventory.GetConsumableItemAmount(EnumConsumable::KEY), 2u + 3 * 3);
    EXPECT_EQ(Coins(), 1000 - 3 * kKeysPrice);
    // The total says nothing about how it is stored, so the entries carrying the key's id are
    // counted separately.
    int keyEntries = 0;
    for (const auto& entry : inventory.Purchased()) {
        keyEntries += entry->ID() == kKey ? 1 : 0;
    }
    EXPECT_EQ(keyEntries, 1);
}

// Whatever the player does in the shops, a save taken in between holds the coins and the items
// they paid for together: every step is followed by a real save, read back into a new inventory,
// where the coins spent must match the items owned.
TEST_F(ShopTest, EverySaveHoldsTheCoinsAndTheItemsTogether) {
    // Chosen to run out exactly: 1500 falls to 1050 with the diver, to 750 and 450 with the keys,
    // and to 0 with the second diver. The glider at 2000 and the last keys are therefore refused.
    constexpr uint32_t kStart = 1500;
    SetCoins(kStart);
    auto skins = Shop(kSkinsShop);
    auto goods = Shop(kGoodsShop);
    auto broken = Shop(kBrokenShop);
    GameData data("0.01.2", world);
    data.RegisterPersistentStructure(inventory);

    // Works out the coins spent from what is owned: six keys in entries of three at 300 give 600.
    // This holds only while the items come from purchases alone and no item is sold in both shops,
    // or it would be counted twice.
    auto spentIn = [](const Inventory& loaded, const BaseShop& shop) {
        uint32_t spent = 0;
        for (const auto& item : shop.Items()) {
            const uint32_t owned = loaded.GetItemAmount(item->itemAmount.protoId);
            // A remainder would mean that part of an entry was saved, and the division below would
            // silently drop it.
            EXPECT_EQ(owned % item->itemAmount.amount, 0u) << item->itemAmount.protoId;
            spent += item->price * (owned / item->itemAmount.amount);
        }
        return spent;
    };
    auto checkSave = [&](const std::string& step) {
        SCOPED_TRACE(step);
        // An ASSERT inside this lambda returns from the lambda only, so the steps after a failed
        // check still run.
        ASSERT_EQ(data.SaveLocal().Code, PersistCode::OK);
        Inventory loaded(lookup);
        GameData reader("0.01.2", world);
        reader.RegisterPersistentStructure(loaded);
        // The status must be LOAD, so that newly created data cannot pass for the save just
        // written.
        ASSERT_EQ(reader.TryLoadOrCreateNew().Status, LoadOrCreateStatus::LOAD);
        const uint32_t coins = loaded.GetConsumableItemAmount(EnumConsumable::COIN);
        EXPECT_EQ(coins, Coins());
        // Coins left plus coins spent must give the starting sum at every step, for example 1050 +
        // 450 after the first diver. The broken shop is left out because its purchase fails.
        EXPECT_EQ(coins + spentIn(loaded, *skins) + spentIn(loaded, *goods), kStart);
    };

    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"buy the diver", [&] { skins->TryBuyItem(skins->GetItemAt(1)); }},
        {"the glider is too dear", [&] { skins->TryBuyItem(skins->GetItemAt(2)); }},
        {"an item without a record",
         [&] {
             // 1050 coins are left at this point and the item costs 100, so the missing record
             // stops the purchase, not the price. ErrorOf catches the exception, which lets the
             // following save check that no coins were lost.
             EXPECT_EQ(ErrorOf([&] { broken->TryBuyItem(broken->GetItemAt(0)); }),
                       "Invalid config: " + Str(kUnknown));
         }},
        {"buy keys", [&] { goods->TryBuyItem(goods->GetItemAt(0)); }},
        {"buy keys again", [&] { goods->TryBuyItem(goods->GetItemAt(0)); }},
        {"buy the diver again", [&] { skins->TryBuyItem(skins->GetItemAt(1)); }},
        {"nothing left for keys", [&] { goods->TryBuyItem(goods->GetItemAt(0)); }},
    };
    checkSave("before any purchase");
    // The steps must run in the listed order, because whether each one succeeds depends on the
    // coins the earlier ones left.
    for (const auto& [name, step] : steps) {
        step();
        checkSave(name);
    }
    EXPECT_EQ(Coins(), kStart - 2 * kDiverPrice - 2 * kKeysPrice);
    EXPECT_EQ(inventory.GetItemAmount(kDiver), 2u);
    EXPECT_FALSE(inventory.IsPurchasedItem(kUnknown));
}

TEST_F(ShopTest, MarketBuildsASectionPerRecordSectionInOrder) {
    const Market market(configs, "@market/market", inventory);
    EXPECT_TRUE(market.ConfirmationForPurchase());
    ASSERT_EQ(market.Sections().size(), 2u);
    EXPECT_EQ(market.Sections()[0].PreviewPath, "UI/Market/SkinsTab");
    EXPECT_EQ(market.Sections()[1].PreviewPath, "UI/Market/GoodsTab");
    const BaseShop& skins = *market.Sections()[0].Shop;
    EXPECT_EQ(skins.Type(), EnumShopType::SKIN);
    EXPECT_EQ(market.Sections()[1].Shop->Type(), EnumShopType::CONSUMABLE);
    // The shop works on the configuration's own item list.
    const auto& record = configs.Get<ConfBaseShop>(kSkinsShop);
    ASSERT_EQ(skins.ItemsCount(), 3);
    // Addresses are compared, not contents, so a shop holding an equal copy of the list would
    // fail.
    EXPECT_EQ(&skins.Items(), &record.confItems);
    EXPECT_EQ(&skins.GetItemAt(2), record.confItems[2].get());

    // A market can be opened by its numeric id as well as by its text id, and both must lead to
    // the same record.
    const Market byId(configs, Configs::ID("@market/market"), inventory);
    ASSERT_EQ(byId.Sections().size(), 2u);
    EXPECT_EQ(&byId.Sections()[1].Shop->Items(), &configs.Get<ConfBaseShop>(kGoodsShop).confItems);

    const Market empty(configs, "@market/empty", inventory);
    EXPECT_FALSE(empty.ConfirmationForPurchase());
    EXPECT_TRUE(empty.Sections().empty());
}

TEST_F(ShopTest, ItemIndexOutsideTheShopIsRefused) {
    auto shop = Shop(kSkinsShop);
    EXPECT_THROW(shop->GetItemAt(-1), std::out_of_range);
    // Three items make 0 to 2 the valid range, so 3 is the first index past the end.
    EXPECT_THROW(shop->GetItemAt(3), std::out_of_range);
    EXPECT_NO_THROW(shop->GetItemAt(0));
}

// The action receives the configuration and inventory as arguments because the cases are built
// before any fixture exists.
struct FactoryErrorCase {
    const char* name;
    std::function<void(Configs&, Inventory&)> action;
    std::string message;
};

class FactoryErrorTest : public ShopTest, public ::testing::WithParamInterface<FactoryErrorCase> {};

TEST_P(FactoryErrorTest, NamesWhatIsMissing) {
    EXPECT_EQ(ErrorOf([&] { GetParam().action(configs, inventory); }), GetParam().message);
}

// For a shop, the message ends with the type of the record found, or with nothing after the space
// when there is none. For a market, a missing record and one of another kind give the same
// message, followed by the text or numeric id that was asked for.
INSTANTIATE_TEST_SUITE_P(
    Records, FactoryErrorTest,
    ::testing::Values(
        FactoryErrorCase{"ShopOnARecordOfAnotherKind",
                         [](Configs& c, Inventory& i) { ShopFactory::CreateShop(c, kLootItem, i); },
                         "Doesn't have shop for config game::ConfLootItem"},
        FactoryErrorCase{"ShopOnNoRecord",
                         [](Configs& c, Inventory& i) { ShopFactory::CreateShop(c, kNoRecord, i); },
                         "Doesn't have shop for config "},
        FactoryErrorCase{"MarketWithASectionOnARecordOfAnotherKind",
                         [](Configs& c, Inventory& i) { Market(c, "@market/not_a_shop", i); },
                         "Doesn't have shop for config game::ConfLootItem"},
        FactoryErrorCase{"MarketWithASectionOnNoRecord",
                         [](Configs& c, Inventory& i) { Market(c, "@market/no_shop", i); },
                         "Doesn't have shop for config "},
        FactoryErrorCase{"MarketWithoutItsRecord",
                         [](Configs& c, Inventory& i) { Market(c, "@market/none", i); },
                         "Invalid config: @market/none"},
        FactoryErrorCase{"MarketOnAShopRecord",
                         [](Configs& c, Inventory& i) { Market(c, kSkinsShop, i); },
                         "Invalid config: " + Str(kSkinsShop)}),
    [](const ::testing::TestParamInfo<FactoryErrorCase>& info) { return info.param.name; });

}  // namespace
}  // namespace economy_test
