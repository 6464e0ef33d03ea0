/*
 * Checks that UserAcquisition forwards events and purchases to an attribution client only after
 * Init. The service hands out the client for a key, the client is connected, and later calls pass
 * through it. A recording service writes all of this into one list, so the tests can compare the
 * order as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/base/Settings.h"
#include "game/sdk/UserAcquisition.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace game {
namespace {

using Calls = std::vector<std::string>;

class AttributionTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the service is installed while the fixture's world
    // exists.
    void SetUp() override {
        UserAcquisition::UseService(std::make_unique<test::RecordingAttributionService>(calls));
    }

    engine::World world;
    Calls calls;
    const std::string clientLine = "client for '" + std::string(Settings::ATTRIBUTION_KEY) + "'";
};

TEST_F(AttributionTest, BeforeInitNothingReachesTheService) {
    UserAcquisition::SendEvent("level_up");
    UserAcquisition::Transaction("p", "EUR", 1, 0.99, "t", "r", "s");
    EXPECT_TRUE(calls.empty());
}

TEST_F(AttributionTest, InitConnectsTheKeysClientAndEventsPassUnchanged) {
    UserAcquisition::Init();
    UserAcquisition::SendEvent("level_up");
    // A missing name arrives at the client as an empty string.
    UserAcquisition::SendEvent(std::nullopt);
    UserAcquisition::Transaction("coins_100", "EUR", 2, 1.5, "tx-9", "receipt", "sig");
    EXPECT_EQ(calls, (Calls{clientLine, "connect", "event 'level_up'", "event ''",
                            "transaction coins_100|EUR|2|1.500000|tx-9|receipt|sig"}));
}

TEST_F(AttributionTest, ReconnectConnectsTheKeysClientAgain) {
    UserAcquisition::Init();
    calls.clear();
    UserAcquisition::Reconnect();
    EXPECT_EQ(calls, (Calls{clientLine, "connect"}));
}

// Installing a service discards the connected adapter, so events reach neither the old service nor
// the new one until Init runs again.
TEST_F(AttributionTest, ANewServiceSendsTheAdapterBackToTheNullOne) {
    UserAcquisition::Init();
    Calls other;
    UserAcquisition::UseService(std::make_unique<test::RecordingAttributionService>(other));
    calls.clear();
    UserAcquisition::SendEvent("after");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(other.empty());
}

}  // namespace
}  // namespace game
