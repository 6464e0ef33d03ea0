#pragma once

#include <functional>

namespace game {

// What a tap on a market tile came to.
enum class EnumClickResult {
    None = 0,
    Purchased = 1,
    Equipped = 2,
    NoMoney = 3,
};

// The tile's callback for the outcome of its tap; it may be empty.
using ItemClickResult = std::function<void(EnumClickResult)>;

}  // namespace game
