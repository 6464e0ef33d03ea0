#pragma once

#include <cstdint>

namespace game {

// How a pick-up enters the scene before it waits and flies.
enum class LootJumpType : int32_t {
    None = 0,          // stays where it was made
    HalfJump = 1,      // rises and drifts, never comes back down
    Jump = 2,          // two hops, ending in the air
    JumpOnGround = 3,  // two hops, each landing on the ground below
    JumpSingle = 4,    // one hop
};

}  // namespace game
