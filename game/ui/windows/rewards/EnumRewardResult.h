#pragma once

#include <cstdint>
#include <functional>

namespace game {

// What a reward section reports to the window that owns it.
enum class EnumRewardResult : int32_t {
    SKIP = 0,         // the player pressed skip
    FAIL = 1,         // the rewarded advertisement did not pay
    NEED_REWARD = 2,  // it paid
};

using RewardResult = std::function<void(EnumRewardResult)>;

}  // namespace game
