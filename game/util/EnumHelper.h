#pragma once

#include <cstdint>

#include "game/autogen/Enums.h"

namespace game {

// The configuration ids of the consumable items.
class EnumHelper {
public:
    static constexpr uint32_t kCoinItemId = 166039439U;
    static constexpr uint32_t kKeyItemId = 49554996U;

    // The item id of type; 0 for a value that names no consumable.
    static constexpr uint32_t IdFromConsumableType(EnumConsumable type) {
        switch (type) {
            case EnumConsumable::COIN:
                return kCoinItemId;
            case EnumConsumable::KEY:
                return kKeyItemId;
        }
        return 0;
    }
};

class EnumExtensions {
public:
    static constexpr uint32_t GetItemID(EnumConsumable item) {
        return EnumHelper::IdFromConsumableType(item);
    }
};

}  // namespace game
