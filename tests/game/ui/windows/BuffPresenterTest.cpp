// The main screen's buff buttons over a catalogue of the test's own: what each shows and a
// purchase for coins through a tap. The section is switched off in the shipped build, so the
// test shows the buttons itself.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Graphic.h"
#include "game/economy/BuffSettings.h"
#include "game/persist/Save.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/MainWindow.h"
#include "game/ui/windows/buffs/BuffPresenter.h"
#include "tests/game/economy/BuffTestSupport.h"
#include "tests/game/ui/windows/ScreensFixture.h"

namespace game::test {
namespace {

// Holds the catalogue by value, so the pointer it hands out stays valid for as long as this object
// is alive.
struct BuffCatalogueFlow : FakeLevelFlow {
    BuffSettings buffs{ThreeBuffs()};
    const BuffSettings* GameBuffs() const override { return &buffs; }
};

class BuffPresenterTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Installed before the main window is shown, so that its buff section finds this
        // catalogue.
        LevelFlow::Install(catalogue);
        // Loading a default-constructed record resets the buff levels. The save is reached through
        // static calls and outlives a single test, so TearDown does the same.
        DataGame fresh;
        Save::Buffs().Load(fresh);
        Inventory& wallet = Save::Inventory();
        // Removes exactly the amount held, which leaves zero coins whatever was there before.
        wallet.RemoveConsumableItem(EnumConsumable::COIN,
                                    wallet.GetConsumableItemAmount(EnumConsumable::COIN));
        main = UI::ShowWindow<MainWindow>();
        UI::ShowWindow<CoinsCounterWindow>();
        for (const auto& presenter : main->buffSection()->Content()) {
            presenter->gameObject().SetActive(true);
        }
    }
    void TearDown() override {
        DataGame fresh;
        Save::Buffs().Load(fresh);
        Inventory& wallet = Save::Inventory();
        wallet.RemoveConsumableItem(EnumConsumable::COIN,
                                    wallet.GetConsumableItemAmount(EnumConsumable::COIN));
        // The catalogue is a member of this fixture, so it has to be withdrawn before the fixture
        // is destroyed.
        LevelFlow::Uninstall(catalogue);
        ScreensTest::TearDown();
    }
    engine::Text& Label(const std::string& path) {
        return *driver.Get("MainWindow/BuffSection/" + path)
                    .gameObject()
                    .GetComponent<engine::Text>();
    }
    // Positions count from 0, so 0 is Buff1 and 2 is Buff3. A position past the end throws instead
    // of reading beyond the list.
    BuffPresenter& Presenter(size_t index) { return *main->buffSection()->Content().at(index); }

    BuffCatalogueFlow catalogue;
    MainWindow* main = nullptr;
};

TEST_F(BuffPresenterTest, ExactlyThePriceBuysTheNextLevelAndTheButtonShowsTheOneAfter) {
    // The price and not a coin more: the purchase must accept equality and leave exactly zero.
    Save::Inventory().AddConsumableItem(EnumConsumable::COIN, 100);
    Frames(1);
    EXPECT_EQ(Label("Buff1/Title").text(), "Speed");
    EXPECT_EQ(Label("Buff1/Level").text(), "1");
    EXPECT_EQ(Label("Buff1/Price").text(), "100");
    EXPECT_EQ(Label("Buff1/Price").color(), engine::Color(1.0F));
    EXPECT_TRUE(driver.IsShown("MainWindow/BuffSection/Buff1/BuffIcon"));

    driver.Click("MainWindow/BuffSection/Buff1");
    EXPECT_EQ(Save::Buffs().GetLevel(EnumBuffType::BUFF1), 1U);
    EXPECT_EQ(Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN), 0U);
    EXPECT_EQ(UI::GetOrCreateWindow<CoinsCounterWindow>()->CoinsLabel()->text(), "0");
    // The level and the coins have already changed, yet the button still counts as buying, since
    // that state ends on a timer.
    EXPECT_TRUE(Presenter(0).IsBuying());
    // The button's own labels are checked after a further frame. They then offer level 2 for 250,
    // which an empty wallet cannot pay, so the price turns red.
    Frames(1);
    EXPECT_EQ(Label("Buff1/Level").text(), "2");
    EXPECT_EQ(Label("Buff1/Price").text(), "250");
    EXPECT_EQ(Label("Buff1/Price").color(), engine::Color(1, 0, 0, 1));  // not enough

    // Too few coins for coins only: a tap buys nothing and ends after a tenth of a second.
    driver.Click("MainWindow/BuffSection/Buff1");
    EXPECT_EQ(Save::Buffs().GetLevel(EnumBuffType::BUFF1), 1U);
    // Slightly more than the tenth of a second that the failed attempt lasts.
    Seconds(0.15F);
    EXPECT_FALSE(Presenter(0).IsBuying());
}

// With no level to buy, the message stands in for the price and the button stops being
// interactable.
TEST_F(BuffPresenterTest, ABuffWithoutLevelsShowsMaxAndCannotBePressed) {
    Frames(1);
    EXPECT_EQ(Label("Buff3/Message").text(), "Max");
    EXPECT_EQ(Label("Buff3/Level").text(), "0");
    EXPECT_FALSE(driver.IsShown("MainWindow/BuffSection/Buff3/Price"));
    EXPECT_FALSE(driver.IsShown("MainWindow/BuffSection/Buff3/BuffIcon"));  // no icon configured
    EXPECT_FALSE(Presenter(2).gameObject().GetComponent<engine::Button>()->IsInteractable());
}

}  // namespace
}  // namespace game::test
