#pragma once

#include <cstdint>
#include <memory>

#include "game/configs/Configs.h"
#include "game/economy/BaseShop.h"
#include "game/persist/Inventory.h"

namespace game {

class ShopFactory {
public:
    // A shop on the record with that id when it is a ConfBaseShop (or derives from one).
    // Anything else raises std::runtime_error "Doesn't have shop for config " followed by the
    // record's full type name (nothing more when there is no record).
    static std::unique_ptr<BaseShop> CreateShop(Configs& configs, uint32_t confId,
                                                Inventory& inventory);
};

}  // namespace game
