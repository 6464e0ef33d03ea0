// The chest prizes: three each of 50, 150 and 300, laid out by the world's generator.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "engine/core/World.h"
#include "game/economy/ChestsGenerator.h"
#include "tests/support/TempDir.h"

namespace {

// The generator takes no world as an argument, so the world with the wanted seed must be built
// first and still be alive here. The prizes are returned by value and outlive it.
std::vector<int32_t> PrizesInWorld(uint32_t seed) {
    engine::WorldConfig config;
    config.seed = seed;
    config.deviceId = "5be3bd4c0a2e4e5f9d7e1f00c0ffee11";
    engine::World world(config);
    return game::ChestsGenerator().Rewards();
}

TEST(ChestsGenerator, EveryPrizeIsInTheGridOnce) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::vector<int32_t> prizes = PrizesInWorld(seed);
        ASSERT_EQ(prizes.size(), 9u);
        // Three each of 50, 150 and 300 add up to 1500.
        EXPECT_EQ(std::accumulate(prizes.begin(), prizes.end(), 0), 1500);
        // Sorting removes the layout, which differs by seed, and leaves the contents to compare.
        std::sort(prizes.begin(), prizes.end());
        EXPECT_EQ(prizes, (std::vector<int32_t>{50, 50, 50, 150, 150, 150, 300, 300, 300}))
            << "seed " << seed;
    }
}

TEST(ChestsGenerator, TheSameSeedLaysOutTheSameGrid) {
    EXPECT_EQ(PrizesInWorld(42), PrizesInWorld(42));
    // A set keeps one copy of equal grids. Some seeds may share a layout, so two different grids
    // among ten are enough.
    std::set<std::vector<int32_t>> grids;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        grids.insert(PrizesInWorld(seed));
    }
    EXPECT_GT(grids.size(), 1u);  // the seed decides the layout
    // Unshuffled, the prizes would come in the order they are made in.
    EXPECT_EQ(grids.count({50, 300, 150, 50, 300, 150, 50, 300, 150}), 0u);
}

TEST(ChestsGenerator, LeavesTheWorldsDrawsAsTheyWere) {
    engine::World world(
        engine::WorldConfig{.deviceId = "5be3bd4c0a2e4e5f9d7e1f00c0ffee11", .seed = 3});
    // Only the generator's construction lies between the two readings, so equal states mean that
    // laying out the prizes costs the world's own sequence nothing.
    const engine::Random::State before = world.random().state();
    game::ChestsGenerator generator;
    EXPECT_EQ(world.random().state(), before);
}

}  // namespace
