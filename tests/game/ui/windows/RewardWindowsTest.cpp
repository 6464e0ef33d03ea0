// The reward screens over the shipped templates: the daily calendar on a calendar of the test's
// own and a real trusted clock on loopback, the offline coins, the chests and the item offer.
// What a player sees on them and what reaches the wallet is checked.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/economy/ChestsGenerator.h"
#include "game/economy/DailyReward.h"
#include "game/economy/NetTime.h"
#include "game/sdk/Ads.h"
#include "game/sdk/IProductSDK.h"
#include "game/sdk/ProductStatistics.h"
#include "game/ui/windows/DeveloperAdsSDK.h"
#include "game/ui/windows/TestPlayWindow.h"
#include "game/ui/windows/rewards/ChestsWindow.h"
#include "game/ui/windows/rewards/DailyWindow.h"
#include "game/ui/windows/rewards/ItemRewardWindow.h"
#include "game/ui/windows/rewards/OfflineWindow.h"
#include "tests/game/ui/windows/ScreensFixture.h"
#include "tests/support/TrustedTimeServer.h"

namespace game::test {
namespace {

// Shows each reward screen over the real wallet, answers it by a click or by handing it a result
// directly, and compares the wallet with the amount noted in SetUp. The base fixture puts coins
// and keys back afterwards, so the tests can pay out freely without affecting one another. Many
// tests check the coins twice, right after the answer and again once the window has closed,
// because the closing animation must not pay a second time. The daily tests also need a clock that
// has answered before a calendar can be built, and the offline tests record the statistics events
// that go with a payment.
uint32_t Coins() {
    return Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN);
}
uint32_t Keys() {
    return Save::Inventory().GetConsumableItemAmount(EnumConsumable::KEY);
}

// The wallet as the test found it comes back, whatever the screens paid.
class RewardScreensTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        coinsBefore = Coins();
        keysBefore = Keys();
    }
    void TearDown() override {
        Inventory& inventory = Save::Inventory();
        // Emptying the wallet before refilling it works whether the test ended with more or with
        // less than it began with. It has to happen before the base fixture is torn down.
        inventory.RemoveConsumableItem(EnumConsumable::COIN, Coins());
        inventory.AddConsumableItem(EnumConsumable::COIN, coinsBefore);
        inventory.RemoveConsumableItem(EnumConsumable::KEY, Keys());
        inventory.AddConsumableItem(EnumConsumable::KEY, keysBefore);
        ScreensTest::TearDown();
    }
    // Steps until the window is gone or hidden; false when it stays up for maxSeconds.
    template <class T>
    bool WaitUntilClosed(const engine::Ref<T>& window, float maxSeconds = 8.0F) {
        // The limit is counted in frames of game time, not in real seconds. The reference is
        // tested before IsVisible because a closed window may be destroyed between two frames.
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame) && window && window->IsVisible();
             ++i) {
            Frames(1);
        }
        return !window || !window->IsVisible();
    }
    // A missing element or one without a text gives an empty string, so the comparison fails with
    // a readable message instead of a crash.
    std::string TextOf(const engine::Component* c) {
        const auto* text = c != nullptr ? c->gameObject().GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text() : "";
    }

    uint32_t coinsBefore = 0;
    uint32_t keysBefore = 0;
};

// ---- the daily calendar -------------------------------------------------------------------

ConfRewardItem CoinGift(uint32_t amount, bool canMultiply) {
    ConfRewardItem gift;
    gift.iconPath = "UI/Rewards/Coins";
    gift.canMultiplie = canMultiply;
    gift.item.protoId = kCoinId;
    gift.item.amount = amount;
    return gift;
}

// Seven days of coins, 10 on the first and 10 more each day after.
ConfDailyReward SevenDays(bool firstDayMultiplies = true) {
    ConfDailyReward calendar;
    for (uint32_t day = 0; day < 7; ++day) {
        ConfDailyRewardDay d;
        // The flag touches the first day only: for day 0 it decides alone, while later days can be
        // multiplied either way. The amounts run from 10 on day 0 to 70 on day 6.
        d.items.reserveItem = CoinGift(10 * (day + 1), day > 0 || firstDayMultiplies);
        calendar.days.push_back(d);
    }
    return calendar;
}

// Gives each test a clock that has already answered and helpers to build a calendar, show it and
// read its grid.
class DailyWindowTest : public RewardScreensTest {
protected:
    void SetUp() override {
        RewardScreensTest::SetUp();
        NetTimeOptions options;
        options.server = clock.Url();
        // The clock is pointed at the loopback server before the instance is fetched and waited
        // for.
        NetTime::Configure(world, options);
        netTime = NetTime::Instance();
        // The clock answers from a thread of its own in real time.
        for (int i = 0; i < 1000 && !netTime->IsAvailable.Value(); ++i) {
            Frames(1);
            // Stepping frames advances game time only, so real time must pass here as well. A
            // thousand rounds of at least 2 ms give the answer two seconds or more.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal failure in SetUp keeps the test body from running, so no calendar is built on a
        // clock without the time.
        ASSERT_TRUE(netTime->IsAvailable.Value()) << "the trusted clock never answered";
    }
    // The frame after showing lets the window finish its layout before a test reads it.
    DailyWindow* Show(DailyReward& daily) {
        DailyWindow* window = UI::ShowWindow<DailyWindow>(&daily);
        Frames(1);
        return window;
    }
    // The calendar pays into the same wallet that Coins reads. It is loaded from a default
    // DataGame, so it starts at the first day whatever the saved game holds.
    std::unique_ptr<DailyReward> Calendar(const ConfDailyReward& days) {
        auto daily = std::make_unique<DailyReward>(days, *netTime, Save::Inventory());
        DataGame fresh;
        daily->Load(fresh);
        return daily;
    }
    // The day views in day order (rows of three, three and one).
    std::vector<DailyRewardView*> Days() {
        std::vector<DailyRewardView*> views;
        for (const char* row :
             {"DailyWindow/Panel/Row1", "DailyWindow/Panel/Row2", "DailyWindow/Panel/Row3"}) {
            engine::Transform& slots = driver.Get(row).transform();
            for (int k = 0; k < slots.childCount(); ++k) {
                // A slot without a view adds a null and keeps the later days at their right index;
                // the grid test asserts on each entry before using it.
                views.push_back(
                    slots.GetChild(k).gameObject().GetComponentInChildren<DailyRewardView>());
            }
        }
        return views;
    }

    // As a member the server outlives the whole test, TearDown included.
    test_support::TrustedTimeServer clock;
    NetTime* netTime = nullptr;
};

TEST_F(DailyWindowTest, TheGridMarksTheDaysEarnedTodaysGiftAndTheLastDay) {
    const ConfDailyReward days = SevenDays();
    auto daily = Calendar(days);
    // Index 2 makes the third day today, with two days behind it and four ahead.
    daily->SetDayIndex(2);
    Show(*daily);
    struct Expected {
        const char* time;
        const char* background;
        bool marker;
    };
    // Today's text already reads Earned, so only the background and the absent marker tell it from
    // the days taken. The numbers count from one: index 3 reads 4. The last day has a background
    // of its own even while it lies ahead.
    const std::vector<Expected> expected = {
        {"Earned", "UI/Sprites/day_received", true},  {"Earned", "UI/Sprites/day_received", true},
        {"Earned", "UI/Sprites/day_current", false},  {"4 Today", "UI/Sprites/day_default", false},
        {"5 Today", "UI/Sprites/day_default", false}, {"6 Today", "UI/Sprites/day_default", false},
        {"7 Today", "UI/Sprites/day_last", false}};
    const std::vector<DailyRewardView*> views = Days();
    ASSERT_EQ(views.size(), expected.size());
    for (size_t day = 0; day < views.size(); ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        ASSERT_NE(views[day], nullptr);
        EXPECT_EQ(views[day]->time()->text(), expected[day].time);
        EXPECT_EQ(views[day]->background()->sprite(), expected[day].background);
        EXPECT_EQ(views[day]->ShowsReceivedMarker(), expected[day].marker);
        EXPECT_EQ(views[day]->icon()->sprite(), "UI/Rewards/Coins");
    }
    // The window must point at the very view in the grid, not at one with equal contents.
    EXPECT_EQ(UI::Controller().GetWindow<DailyWindow>()->TodayReward(), views[2]);
}

TEST_F(DailyWindowTest, ShowingTheCalendarAgainLaysItOutAfreshWithoutDuplicates) {
    const ConfDailyReward days = SevenDays();
    auto daily = Calendar(days);
    Show(*daily);
    // The index changes while the window is still up, so the second Show has to rebuild a grid
    // that is already filled.
    daily->SetDayIndex(1);
    Show(*daily);
    std::vector<DailyRewardView*> all;
    driver.Get("DailyWindow/Panel/Row1").gameObject().GetComponentsInChildren(all, true);
    // The row has three slots; views left over from the first layout would make six.
    EXPECT_EQ(all.size(), 3U);
    EXPECT_EQ(Days()[1]->background()->sprite(), "UI/Sprites/day_current");
}

TEST_F(DailyWindowTest, SkipTakesTodaysGiftOnceMovesTheCalendarOnAndCloses) {
    const ConfDailyReward days = SevenDays();
    auto daily = Calendar(days);
    // The reference can be asked whether the window still exists, which a plain pointer could not
    // answer after the close.
    const engine::Ref<DailyWindow> window = Show(*daily);
    driver.Click("DailyWindow/Panel/RewardButtons/SkipButton/Button");
    // The gift is in the wallet at once, before any coin has flown. Day 0 is worth 10.
    EXPECT_EQ(Coins(), coinsBefore + 10);
    EXPECT_EQ(daily->DayIndex(), 1);
    // The index has moved on to 1, yet TodayReward still gives the view of the day just paid.
    EXPECT_EQ(window->TodayReward()->background()->sprite(), "UI/Sprites/day_received");
    EXPECT_TRUE(WaitUntilClosed(window));
    EXPECT_EQ(Coins(), coinsBefore + 10) << "the coins' flight paid again";
    EXPECT_FALSE(daily->HasRewardNotReceived());
}

TEST_F(DailyWindowTest, APaidMultiplierTakesTheGiftTimesThePowerAndTheWindowStaysOpen) {
    const ConfDailyReward days = SevenDays();
    auto daily = Calendar(days);
    const engine::Ref<DailyWindow> window = Show(*daily);
    // The power is set by hand, with no frame before the result, so the button's countdown cannot
    // change it. The payment is then 10 times 3, which is 30.
    window->RewardSection()->TimerButton()->Power = 3;
    window->OnRewardResult(EnumRewardResult::NEED_REWARD);
    EXPECT_EQ(Coins(), coinsBefore + 30);
    EXPECT_EQ(daily->DayIndex(), 1);
    // A second is enough to notice a window that closes by itself after the paid multiplier.
    Seconds(1.0F);
    EXPECT_TRUE(window->IsVisible());
    // The skip left over closes it without paying the day a second time.
    window->OnRewardResult(EnumRewardResult::SKIP);
    EXPECT_TRUE(WaitUntilClosed(window));
    EXPECT_EQ(Coins(), coinsBefore + 30);
}

TEST_F(DailyWindowTest, ADayThatCannotBeMultipliedOffersNoAdvertisementAndPaysOnce) {
    // Passing false bars the multiplier on day 0, which is the day a fresh calendar shows.
    const ConfDailyReward days = SevenDays(false);
    auto daily = Calendar(days);
    const engine::Ref<DailyWindow> window = Show(*daily);
    Seconds(3.0F);  // longer than the section's template waits before it shows the button
    EXPECT_FALSE(driver.IsShown("DailyWindow/Panel/RewardButtons/RewardButton"));
    EXPECT_TRUE(driver.IsShown("DailyWindow/Panel/RewardButtons/SkipButton/Button"));
    // Even if the advertisement's result arrives, the power must be ignored: 10 coins are
    // expected, not 40.
    window->RewardSection()->TimerButton()->Power = 4;
    window->OnRewardResult(EnumRewardResult::NEED_REWARD);
    EXPECT_EQ(Coins(), coinsBefore + 10) << "a gift that cannot be multiplied was multiplied";
}

// ---- the offline coins --------------------------------------------------------------------

struct ResourcesEvent {
    EnumProductResourcesFlow flow;
    std::string currency;
    float amount;
    std::string itemType;
    std::string itemId;
};

// Keeps the resource events and ignores the other kinds. Ownership of this object passes to
// ProductStatistics, so the events are written to a vector of the fixture, where the test can
// still read them.
struct RecordingProductSDK final : IProductSDK {
    explicit RecordingProductSDK(std::vector<ResourcesEvent>& events) : events(events) {}
    void Init() override {}
    void AddProgressionEvent(EnumProductProgressStatus, const std::string&) override {}
    void AddResourcesEvent(EnumProductResourcesFlow flow, const std::string& currency, float amount,
                           const std::string& itemType, const std::string& itemId) override {
        events.push_back({flow, currency, amount, itemType, itemId});
    }
    void AddAdEvent(EnumProductAdAction, EnumProductAdType, const std::string&,
                    const std::string&) override {}
    // Refers to the fixture's vector, which must outlive this object.
    std::vector<ResourcesEvent>& events;
};

class OfflineWindowTest : public RewardScreensTest {
protected:
    void SetUp() override {
        RewardScreensTest::SetUp();
        ProductStatistics::Init(std::make_unique<RecordingProductSDK>(events));
    }
    void TearDown() override {
        // The recorder is replaced while the vector it refers to still exists, so a later event
        // cannot reach a destroyed fixture.
        ProductStatistics::Init(nullptr);
        RewardScreensTest::TearDown();
    }
    // Shows the window with the given bonus and steps one frame so that its texts and buttons are
    // ready.
    OfflineWindow* Show(int32_t amount) {
        OfflineWindow* window = UI::ShowWindow<OfflineWindow>(amount);
        Frames(1);
        return window;
    }

    std::vector<ResourcesEvent> events;
};

TEST_F(OfflineWindowTest, APaidMultiplierAddsTheBonusTimesThePowerAndReportsItOnce) {
    const engine::Ref<OfflineWindow> window = Show(120);
    EXPECT_EQ(TextOf(driver.Find("OfflineWindow/Panel/Coins")), "120");
    window->RewardButtons()->TimerButton()->Power = 3;
    window->OnRewardResult(EnumRewardResult::NEED_REWARD);
    // 120 coins times a power of 3.
    EXPECT_EQ(Coins(), coinsBefore + 360);
    // The payment is reported once, with the multiplied 360; a separate event for the plain 120
    // would make two.
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].flow, EnumProductResourcesFlow::SOURCES);
    EXPECT_EQ(events[0].currency, "gold");
    EXPECT_FLOAT_EQ(events[0].amount, 360.0F);
    EXPECT_EQ(events[0].itemType, "offline");
    EXPECT_EQ(events[0].itemId, std::to_string(kCoinId));
    EXPECT_TRUE(WaitUntilClosed(window));
    EXPECT_EQ(Coins(), coinsBefore + 360);
}

TEST_F(OfflineWindowTest, SkipBanksTheBonusOnceAndAFailedAdvertisementBeginsAgain) {
    const engine::Ref<OfflineWindow> window = Show(75);
    Seconds(1.5F);  // the advertisement button has come back
    // A failed advertisement pays and reports nothing. It takes away the button that had come back
    // and leaves skip as the way out.
    window->OnRewardResult(EnumRewardResult::FAIL);
    EXPECT_EQ(Coins(), coinsBefore);
    EXPECT_FALSE(driver.IsShown("OfflineWindow/Panel/RewardButtons/RewardButton"));
    EXPECT_TRUE(driver.IsShown("OfflineWindow/Panel/RewardButtons/SkipButton/Button"));
    EXPECT_TRUE(events.empty());

    driver.Click("OfflineWindow/Panel/RewardButtons/SkipButton/Button");
    EXPECT_EQ(Coins(), coinsBefore + 75);
    // No frame has passed since the click, so the button is gone at once and a second click cannot
    // bank the bonus again.
    EXPECT_FALSE(driver.IsShown("OfflineWindow/Panel/RewardButtons/SkipButton/Button"));
    EXPECT_TRUE(WaitUntilClosed(window));
    EXPECT_EQ(Coins(), coinsBefore + 75);
    // The earlier failure added no event, so the skip's own is the only one.
    EXPECT_EQ(events.size(), 1U);
}

// ---- the chests ---------------------------------------------------------------------------

class ChestsWindowTest : public RewardScreensTest {
protected:
    // Opens the chests through the test window's own entry, which leaves three keys in the wallet.
    // The result is null if the window did not open, so the tests assert on it.
    ChestsWindow* ShowWithThreeKeys() {
        UI::GetOrCreateWindow<TestPlayWindow>()->ShowChests();
        Frames(1);
        return UI::Controller().GetWindow<ChestsWindow>();
    }
    // The path the driver clicks a chest by.
    static std::string PathOf(const engine::GameObject& object) {
        std::string path = object.name();
        // Climbs from the object to the one that carries the ChestsWindow and puts each parent's
        // name in front. A chest C in a row R under Panel gives Panel/R/C, and the window's name
        // is added at the end.
        for (const engine::GameObject* o = object.parent();
             o != nullptr && o->GetComponent<ChestsWindow>() == nullptr; o = o->parent()) {
            path = o->name() + "/" + path;
        }
        return "ChestsWindow/" + path;
    }
    // Needs window to be set; an index past the last chest throws from at().
    void Tap(size_t chest) { driver.Click(PathOf(window->Chests().at(chest)->gameObject())); }
    // Reads the number off the chest as the player sees it. The conversion throws on text that is
    // not a number, so the tests call it for chests they have opened.
    int32_t PrizeShownBy(size_t chest) {
        return std::stoi(window->Chests().at(chest)->message()->text());
    }

    ChestsWindow* window = nullptr;
};

TEST_F(ChestsWindowTest, ThreeKeysOpenThreeChestsAndTheClaimPaysTheirSumOnce) {
    window = ShowWithThreeKeys();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Chests().size(), 9U);
    EXPECT_EQ(Keys(), 3U);
    // The first, middle and last of the nine, one key each.
    for (size_t chest : {0U, 4U, 8U}) {
        Tap(chest);
    }
    EXPECT_EQ(Keys(), 0U);
    // The test does not fix the prizes, so the expected sum is taken from what the three chests
    // show.
    const int32_t sum = PrizeShownBy(0) + PrizeShownBy(4) + PrizeShownBy(8);
    EXPECT_EQ(window->RewardCount(), sum);
    Tap(1);  // no key left
    EXPECT_FALSE(window->Chests()[1]->IsOpen());
    // The tap on the last key does not swap the panels itself. The claim button is still hidden
    // here and appears in the next frame, when the key counter goes.
    EXPECT_FALSE(driver.IsShown("ChestsWindow/Panel/Buttons/ClaimButton"));
    Frames(1);
    EXPECT_TRUE(driver.IsShown("ChestsWindow/Panel/Buttons/ClaimButton"));
    EXPECT_TRUE(driver.IsShown("ChestsWindow/Panel/Buttons/KeysButton"));
    EXPECT_FALSE(driver.IsShown("ChestsWindow/Panel/Counter"));
    EXPECT_EQ(Coins(), coinsBefore) << "paid before the claim";

    // Taken before the claim, because the window may be gone while the test waits for it to close.
    const engine::Ref<ChestsWindow> shown = window;
    driver.Click("ChestsWindow/Panel/Buttons/ClaimButton");
    EXPECT_EQ(Coins(), coinsBefore + static_cast<uint32_t>(sum));
    EXPECT_TRUE(WaitUntilClosed(shown));
    EXPECT_EQ(Coins(), coinsBefore + static_cast<uint32_t>(sum)) << "the sum paid twice";
}

TEST_F(ChestsWindowTest, AChestTappedTwiceOpensOnceAndWithKeysLeftTheScreenStaysAsItIs) {
    window = ShowWithThreeKeys();
    ASSERT_NE(window, nullptr);
    Tap(3);
    // The second tap must cost no key and add no prize: three keys less one leaves two.
    Tap(3);
    EXPECT_EQ(Keys(), 2U);
    EXPECT_EQ(window->RewardCount(), PrizeShownBy(3));
    // The key slots: the last full one went empty.
    EXPECT_TRUE(driver.IsShown("ChestsWindow/Panel/Counter/Key1/Full"));
    EXPECT_TRUE(driver.IsShown("ChestsWindow/Panel/Counter/Key2/Full"));
    EXPECT_TRUE(driver.IsShown("ChestsWindow/Panel/Counter/Key3/Empty"));
    // Ten frames would reveal a late switch to the buttons, which should come only when the keys
    // have run out.
    Frames(10);
    EXPECT_TRUE(driver.IsShown("ChestsWindow/Panel/Counter"));
    EXPECT_TRUE(driver.IsShown("ChestsWindow/Panel/Message"));
    EXPECT_FALSE(driver.IsShown("ChestsWindow/Panel/Buttons"));
    EXPECT_FALSE(window->Pulsing());
}

TEST_F(ChestsWindowTest, WinningsNotClaimedAreBankedWhenTheWindowHides) {
    window = ShowWithThreeKeys();
    ASSERT_NE(window, nullptr);
    Tap(5);
    const int32_t prize = PrizeShownBy(5);
    // Hidden with a prize still unclaimed and two keys unused.
    window->Hide();
    Frames(1);
    EXPECT_EQ(Coins(), coinsBefore + static_cast<uint32_t>(prize));
    // The count goes back to zero with the payment, so the same winnings cannot be banked again.
    EXPECT_EQ(window->RewardCount(), 0);
}

TEST_F(ChestsWindowTest, KeysForAnAdvertisementComeThreeAtATime) {
    // The adapter is chosen before the chests open, so that the advertisement for keys can play.
    Ads::UseSDK(std::make_unique<DeveloperAdsSDK>());
    Ads::Init();
    window = ShowWithThreeKeys();
    ASSERT_NE(window, nullptr);
    for (size_t chest : {0U, 1U, 2U}) {
        Tap(chest);
    }
    Frames(1);
    EXPECT_TRUE(window->Pulsing());
    driver.Click("ChestsWindow/Panel/Buttons/KeysButton");
    // Lets the developer advertisement run its full length, with a little to spare for the frames
    // around it.
    Seconds(DeveloperAdsWindow::kSeconds + 0.2F);
    // The wallet was empty, so the three keys are this advertisement's alone.
    EXPECT_EQ(Keys(), 3U);
    EXPECT_EQ(window->KeysAdsRewardCount(), 1);
    EXPECT_TRUE(window->IsClosing());
}

// ---- the item offer -----------------------------------------------------------------------

TEST_F(RewardScreensTest, TheItemWindowReportsTheAnswerOfEachResult) {
    struct Case {
        EnumRewardResult result;
        std::vector<RewardStatus> reported;
    };
    // A failure expects an empty list, which means no call at all. It stands last because the
    // checks after the loop look at the state it leaves behind.
    const std::vector<Case> cases = {
        {EnumRewardResult::NEED_REWARD, {RewardStatus::PlayerNeedsReward}},
        {EnumRewardResult::SKIP, {RewardStatus::PlayerRefused}},
        {EnumRewardResult::FAIL, {}},
    };
    ItemRewardWindow* window = UI::ShowWindow<ItemRewardWindow>();
    for (const Case& c : cases) {
        SCOPED_TRACE("result " + std::to_string(static_cast<int>(c.result)));
        std::vector<RewardStatus> reported;
        // The callback refers to this round's list, so each round sets a new one before it sends a
        // result.
        window->SetCallback([&reported](RewardStatus s) { reported.push_back(s); });
        window->OnRewardResult(c.result);
        EXPECT_EQ(reported, c.reported);
    }
    // A failed advertisement began the section again: skip only.
    EXPECT_FALSE(driver.IsShown("ItemRewardWindow/Panel/RewardButtons/RewardButton"));
    EXPECT_TRUE(driver.IsShown("ItemRewardWindow/Panel/RewardButtons/SkipButton/Button"));
}

TEST_F(RewardScreensTest, AResultOutsideTheEnumerationIsAnOutOfRangeErrorNamingIt) {
    const auto bad = static_cast<EnumRewardResult>(9);
    // Each window is opened inside its function, so the call runs within the try below. The daily
    // window is created but not shown, so it must refuse the value without having been given a
    // calendar.
    const std::vector<std::pair<const char*, std::function<void()>>> owners = {
        {"OfflineWindow", [&] { UI::ShowWindow<OfflineWindow>(10)->OnRewardResult(bad); }},
        {"ItemRewardWindow", [&] { UI::ShowWindow<ItemRewardWindow>()->OnRewardResult(bad); }},
        {"DailyWindow", [&] { UI::GetOrCreateWindow<DailyWindow>()->OnRewardResult(bad); }},
    };
    for (const auto& [name, answer] : owners) {
        SCOPED_TRACE(name);
        try {
            answer();
            // A non-fatal failure lets the remaining windows be checked too.
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "result");
        }
    }
    // A refused result must not have paid anything in any of the three windows.
    EXPECT_EQ(Coins(), coinsBefore);
}

}  // namespace
}  // namespace game::test
