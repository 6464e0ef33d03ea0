// The win and lose screens over a session of the test's own: banking the coins, the rewarded
// multiplier, the reward sections' results and what they build next.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/ui/Graphic.h"
#include "game/base/Settings.h"
#include "game/persist/Save.h"
#include "game/sdk/Ads.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/DeveloperAdsSDK.h"
#include "game/ui/windows/DeveloperAdsWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/MainWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "tests/game/ui/windows/ScreensFixture.h"

namespace game::test {
namespace {

constexpr const char* kWinSkip = "WinWindow/Panel/RewardButtons/SkipButton/Button";
constexpr const char* kWinReward = "WinWindow/Panel/RewardButtons/RewardButton";
constexpr const char* kLoseSkip = "LoseWindow/Panel/RewardButtons/SkipButton/Button";

class WinWindowTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        coinsBefore = Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN);
    }
    void TearDown() override {
        Inventory& inventory = Save::Inventory();
        const uint32_t now = inventory.GetConsumableItemAmount(EnumConsumable::COIN);
        if (now > coinsBefore) {
            inventory.RemoveConsumableItem(EnumConsumable::COIN, now - coinsBefore);
        }
        ScreensTest::TearDown();
    }
    // A won race: the session holds the win's 15 coins and shows the screen.
    WinWindow* Win() {
        flow.earned = 15;
        WinWindow* window = UI::ShowWindow<WinWindow>();
        Frames(1);
        return window;
    }
    std::string Label() {
        return driver.Get("WinWindow/Panel/Coins")
            .gameObject()
            .GetComponent<engine::Text>()
            ->text();
    }
    std::string CounterLabel() {
        return UI::GetOrCreateWindow<CoinsCounterWindow>()->CoinsLabel()->text();
    }
    uint32_t Banked() const {
        return Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN) - coinsBefore;
    }
    // The rewarded multiplier taken through the developer advertisement, once the section's
    // template has brought its button back.
    void TakeMultiplier() {
        for (int i = 0; i < 120 && !driver.IsShown(kWinReward); ++i) {
            Frames(1);
        }
        ASSERT_TRUE(driver.IsShown(kWinReward));
        driver.Click(kWinReward);
        Seconds(DeveloperAdsWindow::kSeconds + 0.2F);
    }
    void ShowRewardButton() {
        UI::GetOrCreateWindow<WinWindow>()->RewardButtons()->RewardButton()->gameObject().SetActive(
            true);
    }
    void UseDeveloperAds() {
        Ads::UseSDK(std::make_unique<DeveloperAdsSDK>());
        Ads::Init();
    }

    uint32_t coinsBefore = 0;
};

TEST_F(WinWindowTest, ASkippedWinBanksTheFifteenCoinsAndBuildsTheNextLevel) {
    WinWindow* window = Win();
    EXPECT_EQ(Label(), "+15");
    EXPECT_FALSE(driver.IsShown(kWinReward));
    EXPECT_TRUE(driver.IsShown(kWinSkip));
    EXPECT_EQ(CounterLabel(), std::to_string(coinsBefore + 15));  // wallet plus session

    driver.Click(kWinSkip);
    EXPECT_EQ(flow.saved, 1);
    EXPECT_EQ(Banked(), 15U);
    EXPECT_EQ(flow.earned, 0);
    Frames(2);
    EXPECT_EQ(flow.built, 1);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(window->HaveReward());
    EXPECT_EQ(CounterLabel(), std::to_string(coinsBefore + 15));
}

TEST_F(WinWindowTest, TheMultiplierMultipliesTheCoinsAndLaterWinsWaitForTheCounter) {
    UseDeveloperAds();
    WinWindow* window = Win();
    Seconds(DeveloperAdsWindow::kSeconds + 0.2F);  // the "win" interstitial
    TakeMultiplier();
    const int power = window->RewardButtons()->Power();  // as it stood when the ad paid
    ASSERT_GT(power, 1);
    EXPECT_TRUE(window->HaveReward());
    EXPECT_EQ(Label(), "+" + std::to_string(15 * power));
    EXPECT_EQ(Banked(), static_cast<uint32_t>(15 * power));
    EXPECT_EQ(flow.built, 0);  // the coins fly into the counter first
    Seconds(3.2F);
    EXPECT_EQ(flow.built, 1);

    // The next win is not multiplied, yet the reused screen still waits for the flight.
    Ads::UseSDK(std::make_unique<NullAdsSDK>());
    Ads::Init();
    ASSERT_EQ(Win(), window);
    EXPECT_EQ(Label(), "+15");
    driver.Click(kWinSkip);
    Seconds(2.5F);
    EXPECT_EQ(flow.built, 1);
    Seconds(0.7F);
    EXPECT_EQ(flow.built, 2);
    EXPECT_EQ(Banked(), static_cast<uint32_t>(15 * power + 15));
}

TEST_F(WinWindowTest, TheAdvertisementButtonComesBackASecondAfterBeginAndPays) {
    Ads::Init();  // the game's own adapter: the null one of a build without an ad network
    WinWindow* window = Win();
    EXPECT_FALSE(driver.IsShown(kWinReward));
    Seconds(0.8F);
    EXPECT_FALSE(driver.IsShown(kWinReward));
    Seconds(0.3F);
    ASSERT_TRUE(driver.IsShown(kWinReward));
    // Without an ad network the null adapter has a video ready and pays at once.
    EXPECT_TRUE(window->RewardButtons()->RewardButton()->button()->IsInteractable());
    EXPECT_EQ(window->RewardButtons()->Power(), 5);  // the countdown has only begun
    driver.Click(kWinReward);
    EXPECT_TRUE(window->HaveReward());
    EXPECT_EQ(Label(), "+75");
    EXPECT_EQ(Banked(), 75U);
    EXPECT_FALSE(driver.IsShown(kWinReward));
}

TEST_F(WinWindowTest, AFailedAdvertisementBeginsTheSectionAgain) {
    WinWindow* window = Win();
    ShowRewardButton();
    EXPECT_TRUE(driver.IsShown(kWinReward));
    window->OnRewardSectionResult(EnumRewardResult::FAIL);
    EXPECT_FALSE(driver.IsShown(kWinReward));
    EXPECT_TRUE(driver.IsShown(kWinSkip));
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(flow.saved, 0);
    EXPECT_EQ(flow.earned, 15);
}

TEST_F(WinWindowTest, AResultOutsideTheEnumerationIsAnOutOfRangeErrorNamingIt) {
    WinWindow* window = Win();
    try {
        window->OnRewardSectionResult(static_cast<EnumRewardResult>(3));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("result"), std::string::npos);
    }
    EXPECT_EQ(flow.saved, 0);
    EXPECT_TRUE(window->IsVisible());
}

TEST_F(WinWindowTest, WithoutTheLevelRewardItsSectionIsHiddenAndTheButtonsBeginAtOnce) {
    if constexpr (Settings::LEVEL_REWARD_ENABLE) {
        GTEST_SKIP() << "this build shows the level reward";
    }
    WinWindow* window = Win();
    EXPECT_FALSE(window->LevelReward()->gameObject().activeSelf());
    EXPECT_FALSE(driver.IsShown("WinWindow/Panel/LevelReward"));
    EXPECT_TRUE(driver.IsShown(kWinSkip));
}

class LoseWindowTest : public ScreensTest {
protected:
    LoseWindow* Lose() {
        LoseWindow* window = UI::ShowWindow<LoseWindow>();
        Frames(1);
        return window;
    }
};

TEST_F(LoseWindowTest, SkipRestartsTheSameLevelAndBanksNothing) {
    flow.earned = 3;  // picked up before losing
    LoseWindow* window = Lose();
    EXPECT_FALSE(driver.IsShown("LoseWindow/Panel/RewardButtons/RewardButton"));
    driver.Click(kLoseSkip);
    EXPECT_EQ(flow.restarted, 1);
    EXPECT_EQ(flow.skipped, 0);
    EXPECT_EQ(flow.saved, 0);
    EXPECT_FALSE(window->IsVisible());  // hidden by the build, not closed
    EXPECT_EQ(UI::GetOrCreateWindow<LoseWindow>(), window);

    UI::ShowWindow<MainWindow>();  // losing leaves the level number alone
    EXPECT_EQ(
        driver.Get("MainWindow/LevelCaption").gameObject().GetComponent<engine::Text>()->text(),
        "Level 1");
}

TEST_F(LoseWindowTest, APaidAdvertisementAndAnyOtherValueSkipTheLevel) {
    LoseWindow* window = Lose();
    window->OnRewardSectionResult(EnumRewardResult::NEED_REWARD);
    EXPECT_EQ(flow.skipped, 1);
    window = Lose();
    window->OnRewardSectionResult(static_cast<EnumRewardResult>(7));
    EXPECT_EQ(flow.skipped, 2);
    EXPECT_EQ(flow.restarted, 0);
}

TEST_F(LoseWindowTest, AFailedAdvertisementKeepsTheScreenWithItsSkipButton) {
    LoseWindow* window = Lose();
    window->OnRewardSectionResult(EnumRewardResult::FAIL);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(driver.IsShown(kLoseSkip));
    EXPECT_EQ(flow.restarted + flow.skipped + flow.built, 0);
}

}  // namespace
}  // namespace game::test
