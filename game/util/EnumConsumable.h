#pragma once

namespace game {

// The two consumable items. The generated configuration records will define this enumeration
// once their schema carries it; until then it lives here, with the same values.
enum class EnumConsumable : int {
    COIN = 0,
    KEY = 1,
};

}  // namespace game
