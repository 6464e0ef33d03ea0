/*
 * Names the two ways a level can end, with fixed values.
 */
#pragma once

#include <cstdint>

namespace game {

enum class EnumLevelResult : int32_t { WIN = 0, FAIL = 1 };

}  // namespace game
