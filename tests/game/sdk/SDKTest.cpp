/*
 * Runs the start-up sequence that brings up analytics and attribution at once and the social login
 * one frame later. A Host component carries the Load routine, and a manual social client lets the
 * tests decide when its callbacks fire. Its visibility callback is also shown to stop and restart
 * the world's time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "game/sdk/AnalyticsSDK.h"
#include "game/sdk/ProductStatistics.h"
#include "game/sdk/SDK.h"
#include "game/sdk/UserAcquisition.h"
#include "game/util/Log.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace game {
namespace {

// Empty on purpose: StartRoutine needs a component to run the routine on.
class Host final : public engine::Component {};

class SDKTest : public ::testing::Test {
protected:
    void SetUp() override { world.CreateScene("test"); }

    engine::World world;
    Host& host = world.CreateGameObject("host").AddComponent<Host>();
};

TEST_F(SDKTest, LoadBringsUpAnalyticsAndAttributionThenTheSocialLoginAFrameLater) {
    auto social = std::make_unique<test::ManualSocialClient>();
    // Taken before the move. The client keeps its address when the unique_ptr changes hands, so
    // the reference holds while sdk lives.
    test::ManualSocialClient& client = *social;
    SDK sdk(std::move(social));
    host.StartRoutine(sdk.Load());

    EXPECT_NE(dynamic_cast<AnalyticsSDK*>(&ProductStatistics::SDK()), nullptr);
    EXPECT_EQ(dynamic_cast<NullUserAcquisitionSDK*>(&UserAcquisition::SDK()), nullptr);
    // StartRoutine has already run the first part of Load, up to the point where it waits for a
    // frame.
    EXPECT_EQ(client.inits, 0);

    world.Step(1.0F / 60);
    ASSERT_EQ(client.inits, 1);
    EXPECT_EQ(client.activations, 0);

    // Completing without success activates nothing; with success, the app.
    client.onComplete();
    EXPECT_EQ(client.activations, 0);
    // The flag is set before the callback because the SDK asks the client whether it succeeded.
    client.initialized = true;
    client.onComplete();
    EXPECT_EQ(client.activations, 1);
}

TEST_F(SDKTest, TheSocialClientHidingTheGameStopsTimeAndShowingItRestartsIt) {
    auto social = std::make_unique<test::ManualSocialClient>();
    test::ManualSocialClient& client = *social;
    SDK sdk(std::move(social));
    sdk.InitSocialSdk();
    ASSERT_TRUE(client.onVisibility);
    client.onVisibility(false);
    EXPECT_EQ(world.time().timeScale, 0.0F);
    client.onVisibility(true);
    EXPECT_EQ(world.time().timeScale, 1.0F);
    EXPECT_NE(Log::GetHistory().find("time scale 1"), std::string::npos);
}

TEST_F(SDKTest, AnInitialisedSocialClientOnlyReportsAnActivation) {
    auto social = std::make_unique<test::ManualSocialClient>();
    test::ManualSocialClient& client = *social;
    client.initialized = true;
    SDK sdk(std::move(social));
    sdk.InitSocialSdk();
    // Calling Init a second time on a ready client would be wrong, so only the activation is
    // expected.
    EXPECT_EQ(client.inits, 0);
    EXPECT_EQ(client.activations, 1);
}

TEST_F(SDKTest, TheNullSocialClientCompletesAtOnce) {
    SDK sdk;
    sdk.InitSocialSdk();
    EXPECT_TRUE(sdk.social().IsInitialized());
}

}  // namespace
}  // namespace game
