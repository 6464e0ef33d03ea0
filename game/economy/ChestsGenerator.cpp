/*
 * Deals three reward amounts to the chests in turn, c = 5 taking entry 2 (300), then shuffles
 * them.
 */
#include "game/economy/ChestsGenerator.h"

#include "game/util/ArrayExtensions.h"

namespace game {

ChestsGenerator::ChestsGenerator() : _avaibles{50, 150, 300} {
    _rewards.reserve(kChestsCount);
    for (int c = kChestsCount; c >= 1; --c) {
        _rewards.push_back(_avaibles[static_cast<size_t>(c % 3)]);
    }
    ArrayExtensions::Shuffle(_rewards, -1);
}

}  // namespace game
