#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/base/Settings.h"
#include "game/core/GameWorld.h"
#include "game/sdk/Ads.h"
#include "game/ui/UI.h"
#include "game/ui/windows/DeveloperAdsSDK.h"
#include "game/ui/windows/DeveloperAdsWindow.h"

namespace game {
namespace {

GameWorldOptions ShippedResources() {
    GameWorldOptions options;
    options.resourcesDir = std::string(VARNOLT_SOURCE_DIR) + "/resources";
    return options;
}

// The game's world on the shipped templates, the window framework up and the developer adapter
// in use, with the game running at a time scale of its own.
class DeveloperAdsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0F / 60;

    void SetUp() override {
        world.CreateScene("test");
        UI::Init();
        auto sdk = std::make_unique<DeveloperAdsSDK>();
        adapter = sdk.get();
        Ads::UseSDK(std::move(sdk));
        Ads::Init();
        world.time().timeScale = 0.5F;
    }

    // Frames worth the given seconds of real time.
    void RealTime(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5F);
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    DeveloperAdsWindow* window() { return UI::Controller().GetWindow<DeveloperAdsWindow>(); }
    bool WindowShown() { return window() != nullptr && window()->IsVisible(); }
    void ShowReward() {
        Ads::ShowReward(
            "non", [this] { ++rewards; }, [this] { ++fails; }, {});
    }

    GameWorld game{ShippedResources()};
    engine::World& world = game.world();
    DeveloperAdsSDK* adapter = nullptr;
    int rewards = 0;
    int fails = 0;
};

TEST_F(DeveloperAdsTest, ARewardIsGrantedAfterThreeSecondsOfRealTimeWithTheGameStopped) {
    std::vector<std::string> impressions;
    const auto scope = Ads::OnImpression().SubscribeScoped(
        [&](const AdImpression& shown) { impressions.push_back(shown.format); });
    EXPECT_TRUE(Ads::HasRewardVideo());
    ShowReward();
    ASSERT_TRUE(WindowShown());
    EXPECT_EQ(world.time().timeScale, 0.0F);
    EXPECT_EQ(impressions, (std::vector<std::string>{"rewarded"}));

    RealTime(2.8F);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(world.time().timeScale, 0.0F);  // no scaled time passed at all

    RealTime(0.3F);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(world.time().timeScale, 0.5F);

    // The window is only hidden, so the next one counts down again.
    ShowReward();
    RealTime(3.1F);
    EXPECT_EQ(rewards, 2);
}

TEST_F(DeveloperAdsTest, TheFailSwitchFailsTheRewardAndTheToggleSetsIt) {
    adapter->SetFailRewards(true);
    EXPECT_TRUE(adapter->FailRewards());
    ShowReward();
    RealTime(3.1F);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(world.time().timeScale, 0.5F);

    // A tap on the window's toggle turns it off again.
    ShowReward();
    world.Step(kFrame);  // the toggle starts
    engine::UiDriver driver(world);
    driver.Click("DeveloperAdsWindow/FailToggle");
    EXPECT_FALSE(adapter->FailRewards());
    RealTime(3.1F);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 1);
}

TEST_F(DeveloperAdsTest, AnInterstitialShowsTheSameWindowAndGrantsNothing) {
    EXPECT_TRUE(Ads::HasInterstitialVideo());
    Ads::ShowReward(
        "non", [this] { ++rewards; }, [this] { ++fails; }, {});
    RealTime(3.1F);
    ASSERT_EQ(rewards, 1);
    Ads::ShowInterstitial("win");  // the stored reward must not run again
    ASSERT_TRUE(WindowShown());
    EXPECT_EQ(world.time().timeScale, 0.0F);
    RealTime(3.1F);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(world.time().timeScale, 0.5F);
}

TEST_F(DeveloperAdsTest, HiddenBeforeTheEndItGivesTheTimeScaleBackAndGrantsNothing) {
    ShowReward();
    RealTime(1.0F);
    UI::HideVisibleStack();  // a level is being built
    EXPECT_EQ(world.time().timeScale, 0.5F);
    RealTime(3.0F);
    EXPECT_EQ(rewards + fails, 0);
}

TEST_F(DeveloperAdsTest, ARequestWhileCountingDownDoesNotRestartIt) {
    ShowReward();
    RealTime(2.0F);
    ShowReward();
    EXPECT_EQ(world.time().timeScale, 0.0F);
    RealTime(1.1F);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(world.time().timeScale, 0.5F);  // not the 0 it had when asked the second time
}

TEST(DeveloperAdsWithoutWindows, ARewardFailsWhenThereIsNoWindowToShow) {
    GameWorld game{ShippedResources()};
    Ads::UseSDK(std::make_unique<DeveloperAdsSDK>());
    Ads::Init();
    int fails = 0;
    Ads::ShowReward("non", {}, [&] { ++fails; }, {});
    EXPECT_EQ(fails, 1);
}

TEST(AdsAdapterChoice, FollowsTheBuildSetting) {
    const std::unique_ptr<IAdsSDK> sdk = CreateAdsSDK();
    if constexpr (Settings::DEVELOPER_ADS) {
        EXPECT_NE(dynamic_cast<DeveloperAdsSDK*>(sdk.get()), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<NullAdsSDK*>(sdk.get()), nullptr);
    }
}

}  // namespace
}  // namespace game
