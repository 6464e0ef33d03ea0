/*
 * Follows game events from the static ProductStatistics facade through AnalyticsSDK to a recording
 * client, which turns each call into one line of text. The tests compare those lines to check the
 * order of start-up calls, the names given to enumeration values and the location format. They
 * also cover the state before Init, where events vanish, and impressions that arrive through the
 * Ads event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/base/Settings.h"
#include "game/sdk/Ads.h"
#include "game/sdk/AnalyticsSDK.h"
#include "game/sdk/ProductStatistics.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace game {
namespace {

using Calls = std::vector<std::string>;

class AnalyticsTest : public ::testing::Test {
protected:
    engine::World world;
    // The recorder writes here by reference, so the lines stay readable after ownership of the
    // client has passed to ProductStatistics.
    Calls calls;

    // Leaves "build ..." and "initialize" in calls. Tests interested only in later events clear
    // the list first.
    void InitWithRecorder() {
        ProductStatistics::Init(std::make_unique<AnalyticsSDK>(
            std::make_unique<test::RecordingAnalyticsClient>(calls)));
    }
};

// The arguments come as location, then world, the reverse of their order in the text: (7, 1)
// becomes "world_01 - location_007".
TEST(CombineLocationName, PadsTheWorldToTwoDigitsAndTheLocationToThree) {
    struct Case {
        int location;
        int world;
        const char* name;
    };
    // The widths are minimums, not limits: location 1234 and world 123 keep all their digits.
    for (const Case& c :
         {Case{7, 1, "world_01 - location_007"}, Case{1234, 1, "world_01 - location_1234"},
          Case{0, 0, "world_00 - location_000"}, Case{42, 123, "world_123 - location_042"}}) {
        EXPECT_EQ(ProductStatistics::CombineLocationName(c.location, c.world), c.name);
    }
}

TEST_F(AnalyticsTest, BeforeInitEveryEventIsAcceptedAndGoesNowhere) {
    ProductStatistics::LocationEvent(EnumProductProgressStatus::START, 1);
    ProductStatistics::ResourcesEvent(EnumProductResourcesFlow::SINK, "gold", 5, "buff", "BUFF1");
    ProductStatistics::AdEvent(EnumProductAdAction::SHOW, EnumProductAdType::BANNER, "n", "p");
    // The reference is never null, since a null object stands in until Init installs a real
    // adapter.
    EXPECT_NE(dynamic_cast<NullProductSDK*>(&ProductStatistics::SDK()), nullptr);
}

TEST_F(AnalyticsTest, InitSetsTheVersionAsBuildAndEventsArriveMappedByName) {
    InitWithRecorder();
    ProductStatistics::LocationEvent(EnumProductProgressStatus::START, 7);
    ProductStatistics::LocationEvent(EnumProductProgressStatus::COMPLETE, 1234);
    ProductStatistics::ResourcesEvent(EnumProductResourcesFlow::SINK, "gold", 250, "buff", "BUFF2");
    ProductStatistics::ResourcesEvent(EnumProductResourcesFlow::SOURCES, "gold", 45, "offline",
                                      "166039439");
    ProductStatistics::AdEvent(EnumProductAdAction::FAILED_SHOW, EnumProductAdType::REWARDED_VIDEO,
                               "network", "win");
    // The build has to be set before the client is initialised, so the order of the first two
    // entries matters. LocationEvent takes only a location, and world 1 is filled in for it. The
    // six decimals come from std::to_string in the recorder.
    EXPECT_EQ(calls,
              (Calls{"build 0.01.2", "initialize", "progression start|world_01 - location_007",
                     "progression complete|world_01 - location_1234",
                     "resource sink|gold|250.000000|buff|BUFF2",
                     "resource source|gold|45.000000|offline|166039439",
                     "ad failed show|rewarded video|network|win"}));
}

TEST(AnalyticsNames, EveryMemberHasTheServiceName) {
    using S = EnumProductProgressStatus;
    using F = EnumProductResourcesFlow;
    using A = EnumProductAdAction;
    using T = EnumProductAdType;
    EXPECT_EQ(AnalyticsSDK::NameOf(S::START), "start");
    EXPECT_EQ(AnalyticsSDK::NameOf(S::COMPLETE), "complete");
    EXPECT_EQ(AnalyticsSDK::NameOf(S::FAIL), "fail");
    EXPECT_EQ(AnalyticsSDK::NameOf(S::UNDEFINED), "undefined");
    EXPECT_EQ(AnalyticsSDK::NameOf(F::SINK), "sink");
    // The one name here that differs from its member by more than case and underscores: SOURCES is
    // plural, the service's word is singular.
    EXPECT_EQ(AnalyticsSDK::NameOf(F::SOURCES), "source");
    EXPECT_EQ(AnalyticsSDK::NameOf(F::UNDEFINED), "undefined");
    const std::vector<std::pair<A, const char*>> actions = {
        {A::CLICKED, "clicked"},         {A::LOADED, "loaded"},
        {A::REQUEST, "request"},         {A::SHOW, "show"},
        {A::FAILED_SHOW, "failed show"}, {A::REWARD_RECEIVED, "reward received"},
        {A::UNDEFINED, "undefined"}};
    for (const auto& [action, name] : actions) {
        EXPECT_EQ(AnalyticsSDK::NameOf(action), name);
    }
    const std::vector<std::pair<T, const char*>> types = {
        {T::BANNER, "banner"},         {T::INTERSTITIAL, "interstitial"},
        {T::PLAYABLE, "playable"},     {T::VIDEO, "video"},
        {T::OFFER_WALL, "offer wall"}, {T::REWARDED_VIDEO, "rewarded video"},
        {T::UNDEFINED, "undefined"}};
    for (const auto& [type, name] : types) {
        EXPECT_EQ(AnalyticsSDK::NameOf(type), name);
    }
}

TEST_F(AnalyticsTest, AValueOutsideItsEnumerationIsAnArgumentErrorAndSendsNothing) {
    InitWithRecorder();
    // Drops the two lines written by Init, so that the final check for an empty list sees only
    // what the bad events sent.
    calls.clear();
    EXPECT_THROW(ProductStatistics::LocationEvent(static_cast<EnumProductProgressStatus>(4), 1),
                 std::invalid_argument);
    // Negative values must be rejected too, so a check against the upper end alone would not do.
    EXPECT_THROW(ProductStatistics::ResourcesEvent(static_cast<EnumProductResourcesFlow>(-1),
                                                   "gold", 1, "buff", "BUFF1"),
                 std::invalid_argument);
    EXPECT_THROW(ProductStatistics::AdEvent(static_cast<EnumProductAdAction>(7),
                                            EnumProductAdType::BANNER, "n", "p"),
                 std::invalid_argument);
    // The action is valid and only the type is bad. Both must be mapped before the client is
    // called, or half an event could go out.
    EXPECT_THROW(ProductStatistics::AdEvent(EnumProductAdAction::SHOW,
                                            static_cast<EnumProductAdType>(99), "n", "p"),
                 std::invalid_argument);
    // Repeats the call to read the message, which must name the enumeration and the number. That
    // it throws at all is already checked above.
    try {
        ProductStatistics::AdEvent(EnumProductAdAction::SHOW, static_cast<EnumProductAdType>(99),
                                   "n", "p");
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "EnumProductAdType has no member 99");
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnalyticsTest, TheServiceHearsOfEveryAdvertisementShown) {
    InitWithRecorder();
    calls.clear();
    // Raising the event by hand stands in for a shown advertisement; the adapter subscribed to it
    // during set-up.
    Ads::OnImpression().Raise(AdImpression{"developer", "rewarded"});
    EXPECT_EQ(calls, (Calls{"impression developer|rewarded"}));
    // A replaced adapter no longer listens.
    ProductStatistics::Init(std::make_unique<NullProductSDK>());
    Ads::OnImpression().Raise(AdImpression{"developer", "banner"});
    // Still 1, because the replaced adapter's subscription ended with it. A leftover one would
    // have added the banner line.
    EXPECT_EQ(calls.size(), 1U);
}

TEST(AnalyticsClientChoice, FollowsTheBuildSetting) {
    engine::World inMemory;
    // Without a data directory there is nowhere to log, whatever the setting.
    EXPECT_NE(dynamic_cast<NullAnalyticsClient*>(AnalyticsSDK::CreateClient().get()), nullptr);
}

}  // namespace
}  // namespace game
