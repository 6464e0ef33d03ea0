#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game {

// The coin prizes of the 3 x 3 chest grid: three each of 50, 150 and 300 (1500 coins in all),
// shuffled by the running world's generator (ArrayExtensions::Shuffle without a seed), so a
// world started from the same seed lays out the same grid. Chest k of row r holds
// Rewards()[3 * r + k].
class ChestsGenerator {
public:
    static constexpr int kChestsCount = 9;

    // Needs a running world (engine::World::Current()).
    ChestsGenerator();

    const std::vector<int32_t>& Rewards() const { return _rewards; }

private:
    std::array<int32_t, 3> _avaibles{};
    std::vector<int32_t> _rewards;
};

}  // namespace game
