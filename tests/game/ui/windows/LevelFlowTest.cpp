// The screens' way to the session: one per world, gone with the session that installed it.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/base/NullReferenceError.h"
#include "game/ui/windows/LevelFlow.h"

namespace game::test {
namespace {

// Only the launch is recorded, to show which session a call reached. The other members do nothing
// or return zero or false.
struct FakeSessionFlow : ILevelFlow {
    int launched = 0;
    void LaunchLevel() override { ++launched; }
    void BuildLevel() override {}
    void Restart() override {}
    void SkipLevel() override {}
    int EarnedCoins() const override { return 0; }
    void AddEarnedCoins(int) override {}
    void MultiplyEarnedCoins(int) override {}
    void SaveEarnedCoins() override {}
    bool HasLevel() const override { return false; }
    float PlayerProgress() const override { return 0.0F; }
    float BotProgress() const override { return 0.0F; }
    int CompletedLevels() const override { return 0; }
};

TEST(LevelFlowTest, EachWorldReachesTheSessionItInstalledAndNoneWithout) {
    engine::World first;
    // Without a session Current throws, while CurrentOrNull returns null for callers that can do
    // without one.
    EXPECT_THROW(LevelFlow::Current(), NullReferenceError);
    FakeSessionFlow a;
    LevelFlow::Install(a);
    LevelFlow::Current().LaunchLevel();
    EXPECT_EQ(a.launched, 1);
    {
        engine::World second;  // now the current world: it has no session of its own
        EXPECT_EQ(LevelFlow::CurrentOrNull(), nullptr);
    }
    // The inner world is gone, so the first one is current again and its session was kept
    // throughout.
    EXPECT_EQ(LevelFlow::CurrentOrNull(), &a);
}

TEST(LevelFlowTest, AnOldSessionGoingAwayLeavesTheNewOneInstalled) {
    engine::World world;
    FakeSessionFlow old, current;
    LevelFlow::Install(old);
    LevelFlow::Install(current);
    // Removal applies only if the given session is the one installed. Clearing blindly would let a
    // late teardown of the old session cut off its successor.
    LevelFlow::Uninstall(old);
    EXPECT_EQ(LevelFlow::CurrentOrNull(), &current);
    LevelFlow::Uninstall(current);
    EXPECT_EQ(LevelFlow::CurrentOrNull(), nullptr);
}

}  // namespace
}  // namespace game::test
