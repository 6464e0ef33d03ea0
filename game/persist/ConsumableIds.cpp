/*
 * Casts the number, unchecked, to the helper's enum and returns its id.
 */
#include "game/persist/ConsumableIds.h"

#include "game/util/EnumHelper.h"

namespace game::detail {

uint32_t ConsumableItemId(int32_t consumable) {
    return EnumHelper::IdFromConsumableType(static_cast<EnumConsumable>(consumable));
}

}  // namespace game::detail
