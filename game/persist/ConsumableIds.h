#pragma once

#include <cstdint>

namespace game::detail {

// The item id of a consumable given as its number (EnumConsumable). The ids live in
// game/util/EnumHelper.h, whose own copy of EnumConsumable cannot share a translation unit with
// the generated one; this one function carries them across.
uint32_t ConsumableItemId(int32_t consumable);

}  // namespace game::detail
