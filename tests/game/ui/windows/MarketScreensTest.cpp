// The market's item previewers and the paging of a shop view, on the shipped templates.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Selectable.h"
#include "game/base/NullResourcesLoadException.h"
#include "game/economy/BaseShop.h"
#include "game/ui/windows/market/ItemPreviewers.h"
#include "game/ui/windows/market/MarketSectionFactory.h"
#include "game/ui/windows/market/SkinPaint.h"
#include "tests/game/ui/windows/ScreensFixture.h"

namespace game::test {
namespace {

// Builds shop items by hand and drives the market's previewers, section view and skin painter with
// them, against the shipped templates. Items go into a shop config, a BaseShop wraps that config
// with an inventory, and MarketSectionFactory turns the shop into pages of tiles. Taps then enter
// through the section or a tile's button, and the tests read back the outcome, selection, coins,
// tile state and preview. Many checks compare addresses, so the config's own items must stay alive
// and in order. Save::Inventory is shared by the whole process, so ownership and coins set in one
// case must be cleared before the next.
std::unique_ptr<ConfBaseShopItem> Item(bool skin, const std::string& preview, uint32_t price,
                                       uint32_t protoId) {
    std::unique_ptr<ConfBaseShopItem> item;
    if (skin) {
        item = std::make_unique<ConfSkinShopItem>();
    } else {
        item = std::make_unique<ConfBaseShopItem>();
    }
    item->previewPath = preview;
    item->price = price;
    item->itemAmount.amount = 1;
    item->itemAmount.protoId = protoId;
    return item;
}

class MarketScreensTest : public ScreensTest {
protected:
    // The search is repeated on each call, because a preview change replaces the object and with
    // it the renderers. The pointers are not owned and are of use only while the object lives.
    std::vector<engine::MeshRenderer*> Renderers(engine::GameObject& object) {
        std::vector<engine::MeshRenderer*> out;
        object.GetComponentsInChildren(out, true);
        return out;
    }
};

// Each listed case fills exactly one of error and objectName. The test branches on error, and the
// case naming branches on objectName.
struct PreviewTypeCase {
    EnumShopType type;
    const char* error;  // empty: a previewer object of that name
    const char* objectName;
};

class PreviewFactoryTest : public MarketScreensTest,
                           public ::testing::WithParamInterface<PreviewTypeCase> {};

TEST_P(PreviewFactoryTest, EachShopTypeGetsItsPreviewerOrANamedError) {
    const PreviewTypeCase& c = GetParam();
    // Wrapping the pointer in a string tests the text; a bare pointer to "" is not null.
    if (std::string(c.error).empty()) {
        BaseItemPreviewer& previewer = FactorySectionItemPreview::CreateItemPreview(c.type);
        EXPECT_EQ(previewer.gameObject().name(), c.objectName);
        // Comparing two booleans checks both directions: SKIN must give a SkinItemPreviewer, and
        // CONSUMABLE must not.
        EXPECT_EQ(dynamic_cast<SkinItemPreviewer*>(&previewer) != nullptr,
                  c.type == EnumShopType::SKIN);
        // The shade came from its template, not the default white.
        EXPECT_NE(previewer.ShadeMaterial().color, engine::Material{}.color);
        // A case that expects a previewer must stop here, since the code below counts a normal
        // return as a failure.
        return;
    }
    try {
        FactorySectionItemPreview::CreateItemPreview(c.type);
        // FAIL also leaves the test, so a call that returns normally is reported and cannot pass
        // unnoticed. An exception of another type is not caught here and fails the test through
        // gtest.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShopTypes, PreviewFactoryTest,
    ::testing::Values(PreviewTypeCase{EnumShopType::SKIN, "", "SkinPreview"},
                      PreviewTypeCase{EnumShopType::CONSUMABLE, "", "ConsumablePreview"},
                      PreviewTypeCase{EnumShopType::NONE,
                                      "Doesn't have item preview for shop type NONE", ""},
                      PreviewTypeCase{EnumShopType::ANIMATION,
                                      "Doesn't have item preview for shop type ANIMATION", ""}),
    [](const auto& info) {
        // gtest needs unique, non-empty names for the cases. The two error cases have no object
        // name, so their zero-based position is used, giving Error2 for NONE and Error3 for
        // ANIMATION.
        return std::string(info.param.objectName).empty() ? "Error" + std::to_string(info.index)
                                                          : std::string(info.param.objectName);
    });

TEST_F(MarketScreensTest, TheSkinPreviewerRefusesOtherItemsAndKeepsItsPreview) {
    auto skin = Item(true, "Market/Preview/Diver", 450, kSkinA);
    auto keys = Item(false, "Market/Preview/Keys3", 300, kKeyId);
    BaseItemPreviewer& previewer = FactorySectionItemPreview::CreateItemPreview(EnumShopType::SKIN);
    previewer.ChangeItem(*skin, false);
    // The address is kept so that the refused change can be checked against this very object.
    engine::GameObject* shown = previewer.PreviewObject();
    ASSERT_NE(shown, nullptr);
    try {
        previewer.ChangeItem(*keys, false);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "SkinShopItemPreviewer: invalid type for item config ConfBaseShopItem");
    }
    // The same address means the type check comes before any replacement: a refused item neither
    // clears nor rebuilds the preview.
    EXPECT_EQ(previewer.PreviewObject(), shown);
    // The consumable previewer takes skins and goods alike.
    BaseItemPreviewer& goods =
        FactorySectionItemPreview::CreateItemPreview(EnumShopType::CONSUMABLE);
    goods.ChangeItem(*skin, false);
    goods.ChangeItem(*keys, false);
    ASSERT_NE(goods.PreviewObject(), nullptr);
    // The last item wins, and the object carries the plain last part of the path
    // "Market/Preview/Keys3", with nothing added for being an instance.
    EXPECT_EQ(goods.PreviewObject()->name(), "Keys3");
}

TEST_F(MarketScreensTest, AShadedPreviewDrawsEveryRendererWithTheShadeAndAChangeReplacesIt) {
    auto skin = Item(true, "Market/Preview/Diver", 450, kSkinA);
    BaseItemPreviewer& previewer = FactorySectionItemPreview::CreateItemPreview(EnumShopType::SKIN);
    previewer.ChangeItem(*skin, true);
    // A Ref is held, not a raw pointer, because this object is due to be destroyed and the Ref
    // then tests false.
    engine::Ref<engine::GameObject> first = previewer.PreviewObject();
    ASSERT_TRUE(first);
    const auto shaded = Renderers(*first);
    // Without this guard the loop below would pass on a preview that has no renderers.
    ASSERT_FALSE(shaded.empty());
    for (const engine::MeshRenderer* r : shaded) {
        EXPECT_EQ(r->material.color, previewer.ShadeMaterial().color) << r->gameObject().name();
    }
    previewer.ChangeItem(*skin, false);
    // One frame passes before the old preview is checked, which leaves room for a destruction that
    // is completed during the frame.
    Frames(1);
    EXPECT_FALSE(first) << "the old preview stays";
    engine::GameObject* second = previewer.PreviewObject();
    ASSERT_NE(second, nullptr);
    // The new preview hangs directly under the previewer at its origin, so moving the previewer
    // moves whatever it shows.
    EXPECT_EQ(second->transform().parent(), &previewer.transform());
    EXPECT_EQ(second->transform().localPosition(), engine::Vec3(0.0F));
    // Counts the renderers whose colour differs from the shade. The total must equal the number of
    // renderers, so a single one left shaded fails the test.
    int unshaded = 0;
    for (const engine::MeshRenderer* r : Renderers(*second)) {
        unshaded += r->material.color != previewer.ShadeMaterial().color ? 1 : 0;
    }
    EXPECT_EQ(unshaded, static_cast<int>(Renderers(*second).size()));
    // Hide and Show switch the preview object itself.
    previewer.Hide(true);
    // activeSelf reads the object's own switch, so hiding only a parent would not satisfy this.
    EXPECT_FALSE(second->activeSelf());
    previewer.Show(false);
    EXPECT_TRUE(second->activeSelf());
}

// A page holds 3 lines of 3 tiles. Ten items therefore fill the first page with 9 and leave 10 - 9
// = 1 tile, on a single line, for the second.
TEST_F(MarketScreensTest, TenItemsMakeTwoPagesOfNineInThreeLinesAndOne) {
    ConfBaseShop conf;
    conf.shopType = EnumShopType::SKIN;
    for (int i = 0; i < 10; ++i) {
        // The ten items are alike on purpose in everything but their address, which is what the
        // order check at the end relies on.
        conf.confItems.push_back(Item(true, "Market/Preview/Classic", 100, kSkinA));
    }
    BaseShop shop(conf, Save::Inventory());
    auto* parent = &world.CreateGameObject("SubWindowsContainer").transform();
    BaseMarketSectionUI& section = *MarketSectionFactory::CreateSection(&shop, parent);
    ASSERT_EQ(section.Pages().size(), 2U);
    ShopPageUI& first = *section.Pages()[0];
    ShopPageUI& second = *section.Pages()[1];
    EXPECT_EQ(first.BusySlotsCount(), 9);
    EXPECT_EQ(first.LinesCount(), 3);
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(first.Line(line)->childCount(), 3) << line;
    }
    EXPECT_EQ(second.BusySlotsCount(), 1);
    EXPECT_EQ(second.LinesCount(), 1);
    const std::vector<ShopItemUI*> tiles = section.Items();
    ASSERT_EQ(tiles.size(), 10U);
    // Items() runs across the pages in config order, so tile 9, alone on the second page, must
    // hold the tenth config item. The addresses show that the tiles point at the config's own
    // items and not at copies.
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->ItemConf(), conf.confItems[i].get()) << i;
    }
}

TEST_F(MarketScreensTest, ASkinRepaintsThePartsItNamesAndLeavesTheRest) {
    auto& resources = *world.GetServer<engine::Resources>();
    engine::GameObject& figure =
        resources.Instantiate(world, *resources.FindTemplate("Market/Preview/Figure"));
    // Returns the colour by value, so one read before painting stays as it was when the material
    // changes. The first renderer whose object has the given name is taken.
    const auto colourOf = [&](const char* part) {
        for (const engine::MeshRenderer* r : Renderers(figure)) {
            if (r->gameObject().name() == part) {
                return r->material.color;
            }
        }
        // ADD_FAILURE records the failure and carries on. FAIL cannot be used here, as it returns
        // without a value and this lambda must return a colour.
        ADD_FAILURE() << "no part " << part;
        return engine::Color(0.0F);
    };
    // Both colours must be read before Apply, or there would be nothing to compare the repainted
    // figure with.
    const engine::Color head = colourOf("Head");
    const engine::Color torso = colourOf("Torso");
    EXPECT_EQ(SkinPaint::Apply("Skins/Diver", figure), 8);
    EXPECT_NE(colourOf("Torso"), torso);
    EXPECT_EQ(colourOf("Head"), head) << "the skin names no head";
    // Naming a missing skin directly throws. ApplyEquipped, in the next test, answers the same
    // missing path with false instead.
    EXPECT_THROW(SkinPaint::Apply("Skins/NoSuchSkin", figure), NullResourcesLoadException);
}

TEST_F(MarketScreensTest, AnEquippedSkinWithoutItsTemplateLeavesTheFigureAsItWas) {
    // Declared before the inventory, whose lookup captures it by reference and hands it out for
    // every id asked, so it must outlive that inventory.
    ConfSkin lost;
    lost.id = 77;
    lost.slotType = EnumSlotType::Slot2;
    lost.path = "Skins/NoSuchSkin";
    Inventory inventory([&lost](uint32_t) -> const ConfInventoryItem& { return lost; });
    inventory.AddPurchaseItem(lost.id, 1);
    inventory.TryEquipItem(lost.id);
    // Makes sure the skin really is equipped. Otherwise the false expected below could come merely
    // from an empty slot and the missing template would go untested.
    ASSERT_TRUE(inventory.IsEquippedItem(lost.id));
    auto& resources = *world.GetServer<engine::Resources>();
    engine::GameObject& figure =
        resources.Instantiate(world, *resources.FindTemplate("Market/Preview/Figure"));
    // Colours are copied in the order Renderers returns them. The figure's objects are not altered
    // in between, so equal positions in both lists mean the same renderer.
    std::vector<engine::Color> before;
    for (const engine::MeshRenderer* r : Renderers(figure)) {
        before.push_back(r->material.color);
    }
    EXPECT_FALSE(SkinPaint::ApplyEquipped(inventory, figure));
    std::vector<engine::Color> after;
    for (const engine::MeshRenderer* r : Renderers(figure)) {
        after.push_back(r->material.color);
    }
    EXPECT_EQ(after, before);
    // An inventory with nothing equipped gives the same false as a missing template, so a caller
    // cannot tell the two apart by the result.
    EXPECT_FALSE(SkinPaint::ApplyEquipped(Inventory(), figure)) << "nothing equipped";
}

// The prices differ so that the coins left show which item was bought: from 500, buying B leaves
// 300, while A would leave 400.
constexpr uint32_t kPriceA = 100;
constexpr uint32_t kPriceB = 200;

// A section over a shop of two skins, A (100 coins) and B (200), on the shipped templates.
class MarketSectionTest : public MarketScreensTest {
protected:
    // The base fixture is set up first, then the shop. The order of the two items matters: index 0
    // is A and index 1 is B in At(), in the tap lists and in Items().
    void SetUp() override {
        MarketScreensTest::SetUp();
        conf.shopType = EnumShopType::SKIN;
        conf.confItems.push_back(Item(true, "Market/Preview/Classic", kPriceA, kSkinA));
        conf.confItems.push_back(Item(true, "Market/Preview/Diver", kPriceB, kSkinB));
        shop = std::make_unique<BaseShop>(conf, Save::Inventory());
        EmptyInventory();
    }
    // The inventory is emptied before the base fixture is taken down, so later tests in the same
    // process do not inherit coins or skins.
    void TearDown() override {
        EmptyInventory();
        MarketScreensTest::TearDown();
    }
    // The inventory is the process's one save facade: every case starts and leaves it empty.
    static void EmptyInventory() {
        // Loading a default DataGame replaces the contents and not the inventory object, so it is
        // still the one SetUp gave to the shop.
        DataGame fresh;
        Save::Inventory().Load(fresh);
    }
    // Opens the section as its last step, and opening picks the selected item from the inventory.
    // Coins and owned skins that should count from the start must therefore be set before this
    // call.
    BaseMarketSectionUI& MakeSection(bool withPreview) {
        auto* parent = &world.CreateGameObject("SubWindowsContainer").transform();
        BaseMarketSectionUI& section = *MarketSectionFactory::CreateSection(shop.get(), parent);
        // The preview container is optional, and it is handed over before Open so that the first
        // selection can already use it. Tests that don't look at previews leave it out.
        if (withPreview) {
            section.SetPreviewContainer(world.CreateGameObject("Previews").transform());
        }
        section.Open();
        return section;
    }
    static void Give(uint32_t coins) {
        Save::Inventory().AddConsumableItem(EnumConsumable::COIN, coins);
    }
    static void Own(uint32_t id, bool equip) {
        Save::Inventory().AddPurchaseItem(id, 1);
        if (equip) {
            Save::Inventory().TryEquipItem(id);
        }
    }
    static uint32_t Coins() {
        return Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN);
    }
    // Returns the config's own item, so its address can be compared with SelectedItem(). An index
    // outside the list throws instead of reading past the end.
    const ConfBaseShopItem& At(int i) const { return *conf.confItems.at(static_cast<size_t>(i)); }

    // Members are destroyed in reverse order, so conf, declared first, outlives the shop built on
    // it.
    ConfBaseShop conf;
    std::unique_ptr<BaseShop> shop;
};

// One starting state, a list of taps and the state expected after them. outcomes needs one entry
// for each tap, and equipA has an effect only when ownA is set.
struct TapCase {
    const char* name;
    uint32_t coins;
    bool ownA, equipA, ownB;
    std::vector<int> taps;  // item indices, in order
    std::vector<EnumClickResult> outcomes;
    bool ownsB, wearsB;
    uint32_t coinsAfter;
};

class MarketTapTest : public MarketSectionTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MarketTapTest, TapsSelectBuyAndEquipAsTheItemsStateAsks) {
    const TapCase& c = GetParam();
    // Coins and ownership are put in place before the section is made, so it opens on the state
    // the case describes.
    Give(c.coins);
    if (c.ownA) {
        Own(kSkinA, c.equipA);
    }
    if (c.ownB) {
        Own(kSkinB, false);
    }
    BaseMarketSectionUI& section = MakeSection(false);
    std::vector<EnumClickResult> outcomes;
    for (int tap : c.taps) {
        // Each callback appends its result. Comparing the whole list afterwards therefore catches
        // a wrong result, and also a callback that is missing or runs twice.
        section.OnItemClick(At(tap), [&outcomes](EnumClickResult r) { outcomes.push_back(r); });
        EXPECT_EQ(section.SelectedItem(), &At(tap)) << "the tapped item is selected";
    }
    EXPECT_EQ(outcomes, c.outcomes);
    EXPECT_EQ(Save::Inventory().IsPurchasedItem(kSkinB), c.ownsB);
    EXPECT_EQ(Save::Inventory().IsEquippedItem(kSkinB), c.wearsB);
    EXPECT_EQ(Coins(), c.coinsAfter);
    // The tiles show what the inventory now says.
    const ShopItemUI& tileB = *section.Items().at(1);
    // Wearing is tested before owning because a worn skin is also an owned one, and the tile must
    // then show Equipment.
    EXPECT_EQ(tileB.State(), c.wearsB  ? ShopItemUI::UIItemShopState::Equipment
                             : c.ownsB ? ShopItemUI::UIItemShopState::Purchased
                                       : ShopItemUI::UIItemShopState::NotPurchased);
}

using R = EnumClickResult;
// With nothing equipped the section opens on A, so the first tap on B only selects it and the
// second tries to buy. With 500 coins that leaves 500 - 200 = 300; 200 is just enough and leaves
// 0; 199 is refused and stays 199. An owned skin is equipped on the first tap even with 0 coins,
// and tapping the worn one twice changes nothing.
INSTANTIATE_TEST_SUITE_P(Taps, MarketTapTest,
                         ::testing::Values(TapCase{"FirstTapOnAnUnownedItemOnlySelects",
                                                   500,
                                                   false,
                                                   false,
                                                   false,
                                                   {1},
                                                   {R::None},
                                                   false,
                                                   false,
                                                   500},
                                           TapCase{"SecondTapBuysAndEquips",
                                                   500,
                                                   false,
                                                   false,
                                                   false,
                                                   {1, 1},
                                                   {R::None, R::Purchased},
                                                   true,
                                                   true,
                                                   300},
                                           TapCase{"ExactlyThePriceLeavesNoCoins",
                                                   kPriceB,
                                                   false,
                                                   false,
                                                   false,
                                                   {1, 1},
                                                   {R::None, R::Purchased},
                                                   true,
                                                   true,
                                                   0},
                                           TapCase{"SecondTapShortOfCoinsIsNoMoney",
                                                   kPriceB - 1,
                                                   false,
                                                   false,
                                                   false,
                                                   {1, 1},
                                                   {R::None, R::NoMoney},
                                                   false,
                                                   false,
                                                   kPriceB - 1},
                                           TapCase{"AnOwnedItemIsEquippedOnTheFirstTap",
                                                   0,
                                                   true,
                                                   true,
                                                   true,
                                                   {1},
                                                   {R::Equipped},
                                                   true,
                                                   true,
                                                   0},
                                           TapCase{"TheEquippedItemIsOnlySelected",
                                                   500,
                                                   true,
                                                   true,
                                                   false,
                                                   {0, 0},
                                                   {R::None, R::None},
                                                   false,
                                                   false,
                                                   500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarketSectionTest, OpeningSelectsTheEquippedItemOrElseTheFirst) {
    BaseMarketSectionUI& section = MakeSection(false);
    EXPECT_EQ(section.SelectedItem(), &At(0));
    EXPECT_TRUE(section.Items()[0]->IsSelected());
    // The inventory changes while the section is open, and the selection does not follow by
    // itself. The tap below also shows that a null callback is accepted.
    Own(kSkinB, true);
    section.OnItemClick(At(0), nullptr);
    EXPECT_EQ(section.SelectedItem(), &At(0));
    // Hiding and opening again makes the section choose afresh, so B, equipped in the meantime,
    // takes over from A.
    section.Hide();
    section.Open();
    EXPECT_EQ(section.SelectedItem(), &At(1));
    EXPECT_TRUE(section.Items()[1]->IsSelected());
    EXPECT_FALSE(section.Items()[0]->IsSelected());
}

TEST_F(MarketSectionTest, AnAffordableUnownedItemIsPreviewedShadedAndAnUnaffordableOneIsNot) {
    // Exactly the price of B, the smallest sum at which it still counts as affordable.
    Give(kPriceB);
    BaseMarketSectionUI& section = MakeSection(true);
    const auto shadedRenderers = [&] {
        int shaded = 0;
        // The renderers are fetched anew on each call, because selecting an item may replace the
        // preview object.
        for (const engine::MeshRenderer* r : Renderers(*section.ItemPreviewer()->PreviewObject())) {
            shaded += r->material.color == section.ItemPreviewer()->ShadeMaterial().color ? 1 : 0;
        }
        return shaded;
    };
    section.OnItemClick(At(1), nullptr);
    EXPECT_TRUE(section.NeedShadedItem(At(1)));
    EXPECT_GT(shadedRenderers(), 0);
    // Leaves 200 - 1 = 199 coins, one short of the price of B.
    Save::Inventory().RemoveConsumableItem(EnumConsumable::COIN, 1);
    // B is still selected, so tapping it now would be a second tap, an attempt to buy. Selecting A
    // first makes the next tap on B a plain selection that previews it again.
    section.OnItemClick(At(0), nullptr);
    section.OnItemClick(At(1), nullptr);
    EXPECT_FALSE(section.NeedShadedItem(At(1)));
    EXPECT_EQ(shadedRenderers(), 0);
}

TEST_F(MarketSectionTest, NoMoneyShakesTheTappedTileAndAFirstTapDoesNot) {
    BaseMarketSectionUI& section = MakeSection(false);
    ShopItemUI& tile = *section.Items()[1];
    // The taps go through the tile's own button and not OnItemClick, so the link from the button
    // to the section is tested as well.
    engine::Button& button =
        *tile.transform().Find("Button")->gameObject().GetComponent<engine::Button>();
    const engine::Vec3 rest = tile.transform().localPosition();
    // Looks at the position after every frame and remembers any move, because a shaking tile may
    // happen to be at its rest position in the last frame.
    const auto movedWithin = [&](int frames) {
        bool moved = false;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            moved = moved || tile.transform().localPosition() != rest;
        }
        return moved;
    };
    // The section opened on A, so this is the first tap on B and must not move the tile.
    button.onClick.Raise();  // selects
    EXPECT_FALSE(movedWithin(10));
    button.onClick.Raise();  // short of 200 coins
    EXPECT_TRUE(movedWithin(10));
    // Gives the shake time to finish. The position is then compared exactly, so even a small
    // leftover offset would fail.
    Seconds(1.0F);
    EXPECT_EQ(tile.transform().localPosition(), rest) << "the shake ends where it began";
}

}  // namespace
}  // namespace game::test
