// The market's item previewers and the paging of a shop view, on the shipped templates.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/economy/BaseShop.h"
#include "game/ui/windows/market/ItemPreviewers.h"
#include "game/ui/windows/market/MarketSectionFactory.h"
#include "tests/game/ui/windows/ScreensFixture.h"

namespace game::test {
namespace {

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
    std::vector<engine::MeshRenderer*> Renderers(engine::GameObject& object) {
        std::vector<engine::MeshRenderer*> out;
        object.GetComponentsInChildren(out, true);
        return out;
    }
};

struct PreviewTypeCase {
    EnumShopType type;
    const char* error;  // empty: a previewer object of that name
    const char* objectName;
};

class PreviewFactoryTest : public MarketScreensTest,
                           public ::testing::WithParamInterface<PreviewTypeCase> {};

TEST_P(PreviewFactoryTest, EachShopTypeGetsItsPreviewerOrANamedError) {
    const PreviewTypeCase& c = GetParam();
    if (std::string(c.error).empty()) {
        BaseItemPreviewer& previewer = FactorySectionItemPreview::CreateItemPreview(c.type);
        EXPECT_EQ(previewer.gameObject().name(), c.objectName);
        EXPECT_EQ(dynamic_cast<SkinItemPreviewer*>(&previewer) != nullptr,
                  c.type == EnumShopType::SKIN);
        // The shade came from its template, not the default white.
        EXPECT_NE(previewer.ShadeMaterial().color, engine::Material{}.color);
        return;
    }
    try {
        FactorySectionItemPreview::CreateItemPreview(c.type);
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
        return std::string(info.param.objectName).empty() ? "Error" + std::to_string(info.index)
                                                          : std::string(info.param.objectName);
    });

TEST_F(MarketScreensTest, TheSkinPreviewerRefusesOtherItemsAndKeepsItsPreview) {
    auto skin = Item(true, "Market/Preview/Diver", 450, kSkinA);
    auto keys = Item(false, "Market/Preview/Keys3", 300, kKeyId);
    BaseItemPreviewer& previewer = FactorySectionItemPreview::CreateItemPreview(EnumShopType::SKIN);
    previewer.ChangeItem(*skin, false);
    engine::GameObject* shown = previewer.PreviewObject();
    ASSERT_NE(shown, nullptr);
    try {
        previewer.ChangeItem(*keys, false);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "SkinShopItemPreviewer: invalid type for item config ConfBaseShopItem");
    }
    EXPECT_EQ(previewer.PreviewObject(), shown);
    // The consumable previewer takes skins and goods alike.
    BaseItemPreviewer& goods =
        FactorySectionItemPreview::CreateItemPreview(EnumShopType::CONSUMABLE);
    goods.ChangeItem(*skin, false);
    goods.ChangeItem(*keys, false);
    ASSERT_NE(goods.PreviewObject(), nullptr);
    EXPECT_EQ(goods.PreviewObject()->name(), "Keys3");
}

TEST_F(MarketScreensTest, AShadedPreviewDrawsEveryRendererWithTheShadeAndAChangeReplacesIt) {
    auto skin = Item(true, "Market/Preview/Diver", 450, kSkinA);
    BaseItemPreviewer& previewer = FactorySectionItemPreview::CreateItemPreview(EnumShopType::SKIN);
    previewer.ChangeItem(*skin, true);
    engine::Ref<engine::GameObject> first = previewer.PreviewObject();
    ASSERT_TRUE(first);
    const auto shaded = Renderers(*first);
    ASSERT_FALSE(shaded.empty());
    for (const engine::MeshRenderer* r : shaded) {
        EXPECT_EQ(r->material.color, previewer.ShadeMaterial().color) << r->gameObject().name();
    }
    previewer.ChangeItem(*skin, false);
    Frames(1);
    EXPECT_FALSE(first) << "the old preview stays";
    engine::GameObject* second = previewer.PreviewObject();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform().parent(), &previewer.transform());
    EXPECT_EQ(second->transform().localPosition(), engine::Vec3(0.0F));
    int unshaded = 0;
    for (const engine::MeshRenderer* r : Renderers(*second)) {
        unshaded += r->material.color != previewer.ShadeMaterial().color ? 1 : 0;
    }
    EXPECT_EQ(unshaded, static_cast<int>(Renderers(*second).size()));
    // Hide and Show switch the preview object itself.
    previewer.Hide(true);
    EXPECT_FALSE(second->activeSelf());
    previewer.Show(false);
    EXPECT_TRUE(second->activeSelf());
}

TEST_F(MarketScreensTest, TenItemsMakeTwoPagesOfNineInThreeLinesAndOne) {
    ConfBaseShop conf;
    conf.shopType = EnumShopType::SKIN;
    for (int i = 0; i < 10; ++i) {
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
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->ItemConf(), conf.confItems[i].get()) << i;
    }
}

}  // namespace
}  // namespace game::test
