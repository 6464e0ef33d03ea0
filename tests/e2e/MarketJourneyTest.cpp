// The shop in whole games, headless, through the screens as a player uses them: a skin bought
// with the confirmation (and refused while the coins fall short), worn by the racer of the
// next level; a buff level bought on the main screen; and all of it found again by a new game
// on the same data directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderServer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/base/Settings.h"
#include "game/core/G.h"
#include "game/core/GameSettings.h"
#include "game/core/GameWorld.h"
#include "game/core/Level.h"
#include "game/economy/Market.h"
#include "game/persist/Save.h"
#include "game/race/Character.h"
#include "game/ui/UI.h"
#include "game/ui/windows/ConfirmationWindow.h"
#include "game/ui/windows/TestPlayWindow.h"
#include "game/ui/windows/market/MarketUI.h"
#include "tests/e2e/GameOnDisk.h"
#include "tests/support/TrustedTimeServer.h"

namespace {

constexpr const char* kDeviceId = "market-device";
constexpr const char* kShopButton = "MainWindow/TopBar/ShopButton";
constexpr const char* kBuyButton = "ConfirmationWindow/Panel/BuyButton";
constexpr const char* kCloseMarket = "MarketUI/Header/CloseButton";
constexpr const char* kBuff1 = "MainWindow/BuffSection/Buff1";
constexpr uint32_t kDiver = 2002;
constexpr uint32_t kDiverPrice = 450;
constexpr int kDiverTile = 1;

class MarketJourneyTest : public e2e::GameOnDiskTest {
protected:
    void SetUp() override {
        if (!game::Settings::SHOP_ENABLE) {
            GTEST_SKIP() << "the shop is switched off in this build (the developer preset "
                            "switches it on)";
        }
        Start();
    }
    void Start() {
        StartGame(kDeviceId, time.Url(), Wait::StartUp);
        ASSERT_TRUE(WaitFor(kShopButton));
    }
    static void SetCoins(uint32_t coins) {
        Inventory().RemoveConsumableItem(game::EnumConsumable::COIN, Coins());
        Inventory().AddConsumableItem(game::EnumConsumable::COIN, coins);
    }

    game::MarketUI& OpenMarket() {
        driver->Click(kShopButton);
        Frames(30);
        auto* market = game::UI::Controller().GetWindow<game::MarketUI>();
        EXPECT_NE(market, nullptr);
        EXPECT_TRUE(market != nullptr && market->IsVisible());
        return *market;
    }
    // Taps a tile where the player sees it, so whatever covers it would take the tap.
    void Tap(game::ShopItemUI& tile) {
        auto& rect = *tile.gameObject().GetComponent<engine::RectTransform>();
        const engine::Vec2 centre = rect.canvasRect().center();
        driver->ClickAt(rect.rootCanvas()->CanvasToScreenPoint(centre));
        Frames(20);
    }
    game::ShopItemUI& SkinTile(game::MarketUI& market, int index) {
        std::vector<game::ShopItemUI*> tiles = market.Section(0)->Items();
        EXPECT_GT(static_cast<int>(tiles.size()), index);
        return *tiles.at(static_cast<size_t>(index));
    }
    bool ConfirmationShown() { return driver->IsShown(kBuyButton); }

    // The colour of the skin template's part, and of the same part on the player's runner.
    engine::Color SkinColour(const char* skin, const char* part) {
        auto& resources = *world().GetServer<engine::Resources>();
        engine::GameObject& proto = resources.Prototype(world(), *resources.FindTemplate(skin));
        return proto.transform()
            .Find(part)
            ->gameObject()
            .GetComponent<engine::MeshRenderer>()
            ->material.color;
    }
    std::vector<engine::Color> PlayerColours(const char* part) {
        std::vector<engine::MeshRenderer*> renderers;
        Root()->Level()->Player->gameObject().GetComponentsInChildren(renderers, true);
        std::vector<engine::Color> out;
        for (engine::MeshRenderer* r : renderers) {
            if (r->gameObject().name() == part) {
                out.push_back(r->material.color);
            }
        }
        return out;
    }

    test_support::TrustedTimeServer time;
};

TEST_F(MarketJourneyTest,
       ASkinIsRefusedShortOfCoinsThenBoughtWithConfirmationAndWornAfterARestart) {
    SetCoins(kDiverPrice - 1);
    const std::vector<engine::Color> before = PlayerColours("Torso");
    ASSERT_FALSE(before.empty());
    game::MarketUI& market = OpenMarket();
    game::ShopItemUI& diver = SkinTile(market, kDiverTile);
    ASSERT_EQ(diver.ItemConf()->itemAmount.protoId, kDiver);

    // The first tap selects; the second, short of one coin, shakes and buys nothing.
    Tap(diver);
    EXPECT_TRUE(diver.IsSelected());
    Tap(diver);
    EXPECT_FALSE(ConfirmationShown());
    EXPECT_EQ(Coins(), kDiverPrice - 1);
    EXPECT_FALSE(Inventory().IsPurchasedItem(kDiver));

    // With the price in hand the tap asks first; nothing is spent until the player agrees.
    SetCoins(kDiverPrice);
    Tap(diver);
    ASSERT_TRUE(ConfirmationShown());
    EXPECT_EQ(Coins(), kDiverPrice);
    EXPECT_FALSE(Inventory().IsPurchasedItem(kDiver));
    driver->Click(kBuyButton);
    Frames(30);
    EXPECT_FALSE(ConfirmationShown());
    EXPECT_EQ(Coins(), 0U);
    EXPECT_TRUE(Inventory().IsPurchasedItem(kDiver));
    EXPECT_TRUE(Inventory().IsEquippedItem(kDiver));
    EXPECT_EQ(diver.State(), game::ShopItemUI::UIItemShopState::Equipment);

    driver->Click(kCloseMarket);
    Frames(30);
    EXPECT_EQ(game::UI::Controller().GetWindow<game::MarketUI>(), nullptr);
    ASSERT_TRUE(WaitFor(kShopButton));

    // A new game on the same data directory builds its level with the racer in the skin.
    QuitGame();
    Start();
    EXPECT_TRUE(Inventory().IsEquippedItem(kDiver));
    EXPECT_EQ(Coins(), 0U);
    const engine::Color diverSuit = SkinColour("Skins/Diver", "Torso");
    ASSERT_NE(diverSuit, before.front());
    const std::vector<engine::Color> worn = PlayerColours("Torso");
    ASSERT_FALSE(worn.empty());
    for (const engine::Color& c : worn) {
        EXPECT_EQ(c, diverSuit);
    }
}

TEST_F(MarketJourneyTest, ClosingTheConfirmationBuysNothingAndTheEquippedTileIsSelectedAgain) {
    SetCoins(5000);
    game::MarketUI& market = OpenMarket();
    // The shipped first skin is free and not yet owned by a new player: the first tile stays
    // selected while nothing is equipped.
    game::ShopItemUI& diver = SkinTile(market, kDiverTile);
    Tap(diver);
    Tap(diver);
    ASSERT_TRUE(ConfirmationShown());
    driver->Click("ConfirmationWindow/Panel/CloseButton");
    Frames(30);
    EXPECT_FALSE(ConfirmationShown());
    EXPECT_EQ(Coins(), 5000U);
    EXPECT_FALSE(Inventory().IsPurchasedItem(kDiver));

    // Switching tabs and back reselects the first tile (nothing is equipped).
    market.SetActiveSection(1);
    Frames(5);
    market.SetActiveSection(0);
    Frames(20);
    EXPECT_TRUE(SkinTile(market, 0).IsSelected());
    EXPECT_FALSE(diver.IsSelected());

    // A second market on the same screen replaces the first one's tabs and views.
    market.SetMarket(
        std::make_unique<game::Market>(Root()->Configs(), "@market/market", Inventory()));
    Frames(2);
    ASSERT_EQ(market.SectionsCount(), 2);
    EXPECT_EQ(market.Section(0)->transform().parent()->childCount(), 2);
    EXPECT_EQ(market.Section(0)->Items().size(), 7U);
    EXPECT_EQ(market.ActiveSection(), 0);
}

TEST_F(MarketJourneyTest, ThePreviewIsFilmedIntoATextureShownInItsFrameOverTheMainScreen) {
    game::MarketUI& market = OpenMarket();
    auto& render = *world().GetServer<engine::RenderServer>();
    auto* camera = market.PreviewContainer()->GetComponentInChildren<engine::Camera>(true);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(camera->targetTexture, game::MarketUI::kPreviewTexture);
    EXPECT_EQ(camera->viewport, engine::Vec4(0.0F, 0.0F, 1.0F, 1.0F));

    // The texture has the frame's pixels, and the frame shows it where the frame is.
    engine::RectTransform& frame = driver->Get("MarketUI/PreviewFrame");
    const float scale = frame.rootCanvas()->scaleFactor();
    const engine::Rect r = frame.canvasRect();
    const engine::RenderTexture* texture =
        render.FindRenderTexture(game::MarketUI::kPreviewTexture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->size, (engine::WindowSize{static_cast<int>(std::lround(r.width * scale)),
                                                 static_cast<int>(std::lround(r.height * scale))}));
    const auto& shown = render.lastFrame().uiTextures;
    const auto preview = std::find_if(shown.begin(), shown.end(), [](const auto& t) {
        return t.texture == game::MarketUI::kPreviewTexture;
    });
    ASSERT_NE(preview, shown.end());
    EXPECT_TRUE(preview->drawn);
    EXPECT_NEAR(preview->screenRect.x, r.x * scale, 0.5F);
    EXPECT_NEAR(preview->screenRect.y, r.y * scale, 0.5F);
    EXPECT_NEAR(preview->screenRect.width, r.width * scale, 0.5F);
    EXPECT_NEAR(preview->screenRect.height, r.height * scale, 0.5F);

    // The main screen stays up behind the market, which covers it and takes its taps.
    EXPECT_TRUE(driver->IsShown(kShopButton));
    engine::GameObject* hit = driver->HitAt(kShopButton);
    EXPECT_NE(hit, &driver->Get(kShopButton).gameObject());

    driver->Click(kCloseMarket);
    Frames(30);
    EXPECT_EQ(render.FindRenderTexture(game::MarketUI::kPreviewTexture), nullptr);
    EXPECT_EQ(driver->HitAt(kShopButton), &driver->Get(kShopButton).gameObject());
}

TEST_F(MarketJourneyTest, TheDeveloperTestWindowOpensTheMarketToo) {
    game::UI::ShowWindow<game::TestPlayWindow>();
    ASSERT_TRUE(WaitFor("TestPlayWindow/Panel/Market"));
    driver->Click("TestPlayWindow/Panel/Market");
    Frames(30);
    EXPECT_EQ(game::UI::Controller().GetWindow<game::TestPlayWindow>(), nullptr);
    auto* market = game::UI::Controller().GetWindow<game::MarketUI>();
    ASSERT_NE(market, nullptr);
    EXPECT_TRUE(market->IsVisible());
    EXPECT_EQ(market->SectionsCount(), 2);
    EXPECT_TRUE(driver->IsShown("MarketUI/Body/TabsContainer/Tab1"));
}

TEST_F(MarketJourneyTest, ABuffLevelBoughtOnTheMainScreenSurvivesARestart) {
    if (!game::Settings::BUFF_SECTION_ENABLE) {
        GTEST_SKIP() << "the buff section is switched off in this build";
    }
    SetCoins(5000);
    const game::Buff* buff = nullptr;
    ASSERT_TRUE(game::GameSettings::Buffs().TryGet(game::EnumBuffType::BUFF1, buff));
    const uint32_t levelBefore = game::Save::Buffs().GetLevel(buff->Type);
    ASSERT_TRUE(WaitFor(kBuff1));
    driver->Click(kBuff1);
    Frames(30);
    const uint32_t spent = 5000U - Coins();
    EXPECT_GT(spent, 0U);
    EXPECT_EQ(game::Save::Buffs().GetLevel(buff->Type), levelBefore + 1);

    QuitGame();
    Start();
    EXPECT_EQ(game::Save::Buffs().GetLevel(game::EnumBuffType::BUFF1), levelBefore + 1);
    EXPECT_EQ(Coins(), 5000U - spent);
}

}  // namespace
