/*
 * Drives the static Ads facade and checks which requests get through to the installed adapter.
 * State hangs on the current engine::World, so a test makes a world, may swap the adapter, calls
 * Init and then asks for advertisements. Requests made before Init or with advertisements removed
 * stop in the facade. With no world at all, a process-wide state answers instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "game/sdk/Ads.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace game {
namespace {

using test::CountingAdsSDK;

// Each test has its own world, so the facade starts over with a NullAdsSDK every time.
class AdsTest : public ::testing::Test {
protected:
    engine::World world;
    // The adapter holds a reference to this, so a test can still read the numbers after Ads has
    // taken ownership of the adapter.
    CountingAdsSDK::Counts counts;

    void UseCountingAdapter() { Ads::UseSDK(std::make_unique<CountingAdsSDK>(counts)); }
};

TEST_F(AdsTest, AFreshInstallStoresZeroAndSettingRaisesTheChange) {
    ASSERT_FALSE(world.preferences().HasKey("ads_removed"));
    EXPECT_FALSE(Ads::AdsIsRemoved());
    ASSERT_TRUE(world.preferences().HasKey("ads_removed"));
    // The fallback of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(world.preferences().GetInt("ads_removed", -1), 0);

    int changes = 0;
    // The subscription lasts as long as scope, which is destroyed before the counter its lambda
    // captures by reference.
    const auto scope = Ads::OnRemoveAdsStateChanged().SubscribeScoped([&] { ++changes; });
    Ads::SetAdsIsRemoved(true);
    EXPECT_EQ(world.preferences().GetInt("ads_removed"), 1);
    EXPECT_TRUE(Ads::AdsIsRemoved());
    Ads::SetAdsIsRemoved(false);
    EXPECT_EQ(world.preferences().GetInt("ads_removed", -1), 0);
    EXPECT_EQ(changes, 2);

    // Only the integer 1 means removed.
    world.preferences().SetInt("ads_removed", 2);
    EXPECT_FALSE(Ads::AdsIsRemoved());
}

TEST_F(AdsTest, TheNullAdapterGrantsTheRewardInsideShowReward) {
    EXPECT_TRUE(Ads::HasRewardVideo());
    EXPECT_FALSE(Ads::HasInterstitialVideo());
    Ads::Init();
    ASSERT_TRUE(Ads::IsInitialized());

    int rewards = 0;
    int fails = 0;
    int closes = 0;
    // No frame is stepped before the checks, so the reward has to arrive synchronously.
    Ads::ShowReward(
        "non", [&] { ++rewards; }, [&] { ++fails; }, [&] { ++closes; });
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(closes, 0);
}

// The inner ShowReward stores new callbacks while the first reward callback is still running. Each
// must run exactly once, so the facade may neither repeat the outer one nor lose the inner one.
TEST_F(AdsTest, ARewardMayShowTheNextAdvertisementFromInsideItsCallback) {
    Ads::Init();
    int inner = 0;
    int outer = 0;
    Ads::ShowReward("first",
                    [&] {
                        ++outer;
                        Ads::ShowReward("second", [&] { ++inner; }, {}, {});
                    },
                    {}, {});
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

TEST_F(AdsTest, NothingIsShownBeforeInit) {
    UseCountingAdapter();
    bool rewarded = false;
    Ads::ShowInterstitial("win");
    Ads::ShowBanner();
    Ads::ShowReward("non", [&] { rewarded = true; }, {}, {});
    EXPECT_EQ(counts.interstitials, 0);
    EXPECT_EQ(counts.banners, 0);
    EXPECT_EQ(counts.rewards, 0);
    EXPECT_FALSE(rewarded);

    // Early requests are dropped, not queued: after Init the counters reach 1 from the second
    // round alone, where a replay would give 2.
    Ads::Init();
    EXPECT_EQ(counts.init, 1);
    Ads::ShowInterstitial("win");
    Ads::ShowBanner();
    Ads::ShowReward("non", {}, {}, {});
    EXPECT_EQ(counts.interstitials, 1);
    EXPECT_EQ(counts.banners, 1);
    EXPECT_EQ(counts.rewards, 1);
}

TEST_F(AdsTest, WithAdsRemovedTheCallbacksAreStoredButNothingIsCalled) {
    UseCountingAdapter();
    Ads::Init();
    Ads::SetAdsIsRemoved(true);
    int rewards = 0;
    int fails = 0;
    Ads::ShowReward(
        "non", [&] { ++rewards; }, [&] { ++fails; }, {});
    Ads::ShowInterstitial("lose");
    EXPECT_EQ(counts.rewards, 0);
    EXPECT_EQ(counts.interstitials, 0);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(fails, 0);
    // Stored all the same: an adapter that reports later finds them.
    Ads::GrantReward();
    // The fail callback survives GrantReward, so granting a reward does not clear the other stored
    // callbacks.
    Ads::ReportFail();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 1);
}

TEST_F(AdsTest, EachWorldHasItsOwnAdapterAndInitialisation) {
    UseCountingAdapter();
    Ads::Init();
    {
        // While it lives, the nested world is the current one, and the outer state comes back when
        // it is destroyed.
        engine::World nested;
        EXPECT_FALSE(Ads::IsInitialized());
        EXPECT_TRUE(Ads::HasRewardVideo());  // a NullAdsSDK of its own
        Ads::ShowInterstitial("win");
    }
    EXPECT_TRUE(Ads::IsInitialized());
    // CountingAdsSDK answers false where NullAdsSDK answers true, which proves that the outer
    // adapter is in use again.
    EXPECT_FALSE(Ads::HasRewardVideo());
    EXPECT_EQ(counts.interstitials, 0);
}

TEST(AdsWithoutWorld, EveryCallIsAcceptedByTheProcessState) {
    ASSERT_EQ(engine::World::CurrentOrNull(), nullptr);
    EXPECT_FALSE(Ads::AdsIsRemoved());
    Ads::Init();
    bool rewarded = false;
    Ads::ShowReward("non", [&] { rewarded = true; }, {}, {});
    EXPECT_TRUE(rewarded);
    Ads::ShowInterstitial("win");
    Ads::ShowBanner();
    // A world made now does not see the process state.
    engine::World world;
    EXPECT_FALSE(Ads::IsInitialized());
}

}  // namespace
}  // namespace game
