#pragma once

#include <cstdint>

namespace game {

// When the main screen's play button fires.
enum class EnumPlayButtonAction : int32_t {
    ON_CLICK = 0,  // on a completed click
    ON_DOWN = 1,   // as soon as the pointer goes down on it
};

}  // namespace game
