// The reward screens in whole games, headless, played through the UI as a player would: the
// daily gift and the coins for a day away taken on their screens from the main screen's reward
// buttons, the level-reward bar filled over won races until its item is offered and taken, a
// chest grid opened with keys; then a restart on the same data directory finds all of it. The
// reward screens are switched on in the developer build only.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/base/Settings.h"
#include "game/core/G.h"
#include "game/core/GameWorld.h"
#include "game/core/Level.h"
#include "game/core/PlayerProgress.h"
#include "game/economy/DailyReward.h"
#include "game/economy/NetTime.h"
#include "game/persist/Save.h"
#include "game/race/Character.h"
#include "game/race/RaceAutopilot.h"
#include "game/ui/UI.h"
#include "game/ui/windows/DeveloperAdsWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/ui/windows/rewards/ChestsWindow.h"
#include "game/ui/windows/rewards/DailyWindow.h"
#include "game/ui/windows/rewards/ItemRewardWindow.h"
#include "game/ui/windows/rewards/OfflineWindow.h"
#include "tests/e2e/GameOnDisk.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

constexpr const char* kDeviceId = "rewards-device";
constexpr const char* kArrival = "Date: Thu, 24 Dec 2026 06:00:00 GMT";
// A day and an hour later: the next day's gift is due and the offline bonus is a full day's.
constexpr const char* kNextDay = "Date: Fri, 25 Dec 2026 07:00:00 GMT";

constexpr const char* kPlay = "MainWindow/PlayButton";
constexpr const char* kDailyButton = "RewardsMenu/Column/DailyButton";
constexpr const char* kDailyBadge = "RewardsMenu/Column/DailyButton/Badge";
constexpr const char* kOfflineButton = "RewardsMenu/Column/OfflineButton";
constexpr const char* kTestPlayButton = "RewardsMenu/Column/TestPlayButton";
constexpr const char* kDailySkip = "DailyWindow/Panel/RewardButtons/SkipButton/Button";
constexpr const char* kDailyReward = "DailyWindow/Panel/RewardButtons/RewardButton";
constexpr const char* kOfflineSkip = "OfflineWindow/Panel/RewardButtons/SkipButton/Button";
constexpr const char* kOfflineCoins = "OfflineWindow/Panel/Coins";
constexpr const char* kWinSkip = "WinWindow/Panel/RewardButtons/SkipButton/Button";
constexpr const char* kLoseSkip = "LoseWindow/Panel/RewardButtons/SkipButton/Button";
constexpr const char* kItemReward = "ItemRewardWindow/Panel/RewardButtons/RewardButton";
constexpr const char* kClaim = "ChestsWindow/Panel/Buttons/ClaimButton";
// The shipped calendar's first two days and the bonus an hour away.
constexpr uint32_t kFirstDayCoins = 50;
constexpr uint32_t kSecondDayCoins = 75;
constexpr uint32_t kOfflineCoinsPerHour = 20;

class RewardsJourneyTest : public e2e::GameOnDiskTest {
protected:
    static constexpr int kMaxRaceFrames = 60 * 60;

    void SetUp() override {
        if (!game::Settings::DAILY_REWARD_ENABLE || !game::Settings::OFFLINE_REWARD_ENABLE ||
            !game::Settings::LEVEL_REWARD_ENABLE || !game::Settings::DEVELOPER_ADS) {
            GTEST_SKIP() << "the reward screens are switched off in this build (the developer "
                            "preset switches them on)";
        }
    }
    void Start(const char* dateHeader) {
        clock.AnswerWith(200, {dateHeader});
        StartGame(kDeviceId, clock.Url(), Wait::TrustedTime);
        Frames(2);  // the main screen's reward buttons follow the clock
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0F + 0.5F)); }
    game::DailyReward& Daily() {
        return dynamic_cast<game::DailyReward&>(Root()->TimeRewards().Daily());
    }
    bool WaitUntilGone(const std::string& path, int maxFrames = 60 * 10) {
        for (int i = 0; i < maxFrames && driver->IsShown(path); ++i) {
            Frame();
        }
        return !driver->IsShown(path);
    }
    // Steps until the window of type T is closed, as a player waits for the coins' flight.
    template <class T>
    bool WaitUntilClosed(int maxFrames = 60 * 10) {
        for (int i = 0; i < maxFrames && Shown<T>() != nullptr; ++i) {
            Frame();
        }
        return Shown<T>() == nullptr;
    }
    template <class T>
    T* Shown() {
        T* window = game::UI::Controller().GetWindow<T>();
        return window != nullptr && window->IsVisible() ? window : nullptr;
    }
    // The path the driver clicks an object of a window by.
    template <class W>
    static std::string PathOf(const engine::GameObject& object) {
        std::string path = object.name();
        for (const engine::GameObject* o = object.parent();
             o != nullptr && o->GetComponent<W>() == nullptr; o = o->parent()) {
            path = o->name() + "/" + path;
        }
        return game::UI::Controller().GetWindow<W>()->gameObject().name() + "/" + path;
    }

    // The win screen's own buttons are up: its level reward has done its work.
    bool WinButtonsUp() {
        const game::WinWindow* win = Shown<game::WinWindow>();
        return win != nullptr && !win->LevelReward()->IsWorking() && driver->IsShown(kWinSkip);
    }

    bool LevelRewardWorking() {
        const game::WinWindow* win = Shown<game::WinWindow>();
        return win != nullptr && win->LevelReward()->IsWorking();
    }

    // Presses play and, as the terrain ahead asks, the switch buttons until the level ends.
    void Race() {
        driver->Click(kPlay);
        game::Level& level = *Root()->Level();
        auto& eyes = level.Player->gameObject().AddComponent<game::RaceAutopilot>();
        eyes.SetDriving(false);
        static constexpr std::array<const char*, 3> kButtons = {
            "SwitchWindow/Buttons/Run", "SwitchWindow/Buttons/Swim", "SwitchWindow/Buttons/Fly"};
        for (int i = 0; i < kMaxRaceFrames && !level.IsEnded(); ++i) {
            Frame();
            if (const auto want = eyes.Choose(); want && !level.IsEnded()) {
                driver->Click(kButtons[static_cast<size_t>(*want)]);
            }
        }
        ASSERT_TRUE(level.IsEnded());
        Frames(2);
    }

    test_support::LoopbackHttpServer clock;
};

TEST_F(RewardsJourneyTest, TheDailyGiftAndTheCoinsForADayAwayAreTakenOnTheirScreensAndKept) {
    Start(kArrival);
    ASSERT_TRUE(driver->IsShown(kDailyBadge)) << "a first day's gift waits";
    EXPECT_FALSE(driver->IsShown(kOfflineButton)) << "nothing was earned away yet";
    const uint32_t coinsAtStart = Coins();

    driver->Click(kDailyButton);
    ASSERT_TRUE(WaitFor(kDailySkip));
    EXPECT_EQ(Shown<game::DailyWindow>()->TodayReward()->time()->text(), "Earned");
    driver->Click(kDailySkip);
    EXPECT_EQ(Coins(), coinsAtStart + kFirstDayCoins);
    ASSERT_TRUE(WaitUntilGone(kDailySkip));
    ASSERT_TRUE(WaitFor(kPlay));
    EXPECT_FALSE(driver->IsShown(kDailyBadge)) << "today's gift was taken";
    EXPECT_EQ(Daily().DayIndex(), 1);
    const uint32_t coinsAfterDayOne = Coins();
    QuitGame();

    // A day and an hour later: the calendar has moved on and the day away paid.
    Start(kNextDay);
    EXPECT_EQ(Coins(), coinsAfterDayOne);
    ASSERT_TRUE(driver->IsShown(kDailyBadge));
    ASSERT_TRUE(driver->IsShown(kOfflineButton));
    driver->Click(kDailyButton);
    ASSERT_TRUE(WaitFor(kDailySkip));
    game::DailyWindow* daily = Shown<game::DailyWindow>();
    ASSERT_NE(daily, nullptr);
    const engine::Transform& firstRow = driver->Get("DailyWindow/Panel/Row1").transform();
    const auto* dayOne =
        firstRow.GetChild(0).gameObject().GetComponentInChildren<game::DailyRewardView>();
    const auto* dayTwo =
        firstRow.GetChild(1).gameObject().GetComponentInChildren<game::DailyRewardView>();
    EXPECT_TRUE(dayOne->ShowsReceivedMarker());
    EXPECT_EQ(daily->TodayReward(), dayTwo);
    // The multiplier's advertisement, watched to its end.
    ASSERT_TRUE(WaitFor(kDailyReward));
    driver->Click(kDailyReward);
    Seconds(game::DeveloperAdsWindow::kSeconds + 0.5F);
    const int32_t power = daily->PowerAmount();
    EXPECT_GE(power, 2);
    EXPECT_LE(power, 5);
    EXPECT_EQ(Coins(), coinsAfterDayOne + kSecondDayCoins * static_cast<uint32_t>(power));
    ASSERT_TRUE(driver->IsShown(kDailySkip)) << "the calendar closed after a paid multiplier";
    driver->Click(kDailySkip);
    ASSERT_TRUE(WaitUntilGone(kDailySkip));
    const uint32_t coinsAfterDayTwo = Coins();
    EXPECT_EQ(coinsAfterDayTwo, coinsAfterDayOne + kSecondDayCoins * static_cast<uint32_t>(power))
        << "the second day paid twice";

    ASSERT_TRUE(WaitUntilClosed<game::DailyWindow>());
    ASSERT_TRUE(WaitFor(kOfflineButton));
    driver->Click(kOfflineButton);
    ASSERT_TRUE(WaitFor(kOfflineSkip)) << game::UI::Controller().ReportWindowStack();
    EXPECT_EQ(TextAt(kOfflineCoins), std::to_string(24 * kOfflineCoinsPerHour));
    driver->Click(kOfflineSkip);
    EXPECT_EQ(Coins(), coinsAfterDayTwo + 24 * kOfflineCoinsPerHour);
    ASSERT_TRUE(WaitUntilGone(kOfflineSkip));
    ASSERT_TRUE(WaitFor(kPlay));
    ASSERT_TRUE(WaitUntilClosed<game::OfflineWindow>());
    Frame();  // the main screen's buttons follow the wallet a frame later
    EXPECT_FALSE(driver->IsShown(kOfflineButton)) << "the same absence offered twice";
    const uint32_t coinsAtQuit = Coins();
    QuitGame();

    // Back at once: everything taken is kept and nothing is offered again.
    Start(kNextDay);
    EXPECT_EQ(Coins(), coinsAtQuit);
    EXPECT_EQ(Daily().DayIndex(), 2);
    EXPECT_FALSE(driver->IsShown(kDailyBadge));
    EXPECT_FALSE(driver->IsShown(kOfflineButton));
}

TEST_F(RewardsJourneyTest, WinsFillTheLevelRewardUntilItsItemIsTakenAndKeysOpenChests) {
    Start(kArrival);
    float lastProgress = game::Save::Progress().LevelReward().Progress();
    uint32_t itemTaken = 0;
    for (int race = 0; race < 12 && itemTaken == 0; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        ASSERT_TRUE(WaitFor(kPlay));
        Race();
        if (driver->IsShown(kLoseSkip) || WaitFor(kLoseSkip, 10)) {
            driver->Click(kLoseSkip);
            continue;
        }
        // The win's interstitial, then two seconds of the bar filling before the win screen's
        // own buttons come (or the item is offered).
        for (int i = 0; i < 60 * 5 && !LevelRewardWorking(); ++i) {
            Frame();
        }
        EXPECT_TRUE(LevelRewardWorking()) << "the win screen did not fill the bar";
        EXPECT_FALSE(driver->Get("WinWindow/Panel/LevelReward/IconsFillBar/BackgroundImg")
                         .gameObject()
                         .GetComponent<engine::Image>()
                         ->sprite()
                         .empty())
            << "the bar shows no picture of its item";
        for (int i = 0; i < 60 * 10 && !Shown<game::ItemRewardWindow>() && !WinButtonsUp(); ++i) {
            Frame();
        }
        if (Shown<game::ItemRewardWindow>() != nullptr) {
            const game::LevelRewardProgression* progression =
                game::UI::Controller().GetWindow<game::WinWindow>()->LevelReward()->Progression();
            const uint32_t item = progression->RewardItem()->item->itemAmount.protoId;
            EXPECT_FALSE(game::Save::Inventory().IsPurchasedItem(item));
            ASSERT_TRUE(WaitFor(kItemReward));
            driver->Click(kItemReward);
            Seconds(game::DeveloperAdsWindow::kSeconds + 0.5F);
            EXPECT_TRUE(game::Save::Inventory().IsPurchasedItem(item));
            itemTaken = item;
            ASSERT_TRUE(WaitFor(kWinSkip));
        } else {
            const float progress = game::Save::Progress().LevelReward().Progress();
            EXPECT_GT(progress, lastProgress) << "a win added nothing to the bar";
            lastProgress = progress;
        }
        ASSERT_TRUE(WaitFor(kWinSkip)) << game::UI::Controller().ReportWindowStack();
        driver->Click(kWinSkip);
    }
    ASSERT_NE(itemTaken, 0U) << "the bar never filled";
    ASSERT_TRUE(WaitFor(kPlay));

    // Three keys from the test screen, three chests opened, the winnings claimed.
    driver->Click(kTestPlayButton);
    ASSERT_TRUE(WaitFor("TestPlayWindow/Panel/Chests"));
    driver->Click("TestPlayWindow/Panel/Chests");
    game::ChestsWindow* chests = Shown<game::ChestsWindow>();
    ASSERT_NE(chests, nullptr);
    const uint32_t coinsBeforeChests = Coins();
    int32_t won = 0;
    for (size_t chest : {2U, 4U, 6U}) {
        driver->Click(PathOf<game::ChestsWindow>(chests->Chests().at(chest)->gameObject()));
        won += std::stoi(chests->Chests()[chest]->message()->text());
    }
    EXPECT_EQ(game::Save::Inventory().GetConsumableItemAmount(game::EnumConsumable::KEY), 0U);
    ASSERT_TRUE(WaitFor(kClaim));
    driver->Click(kClaim);
    EXPECT_EQ(Coins(), coinsBeforeChests + static_cast<uint32_t>(won));
    ASSERT_TRUE(WaitFor(kPlay));
    ASSERT_TRUE(WaitUntilGone(kClaim));
    const uint32_t coinsAtQuit = Coins();
    const float progressAtQuit = game::Save::Progress().LevelReward().Progress();
    QuitGame();

    Start(kArrival);
    EXPECT_TRUE(game::Save::Inventory().IsPurchasedItem(itemTaken));
    EXPECT_EQ(Coins(), coinsAtQuit);
    EXPECT_EQ(game::Save::Inventory().GetConsumableItemAmount(game::EnumConsumable::KEY), 0U);
    EXPECT_FLOAT_EQ(game::Save::Progress().LevelReward().Progress(), progressAtQuit);
}

}  // namespace
