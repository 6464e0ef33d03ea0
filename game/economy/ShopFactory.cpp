/*
 * Finds a config record by id and wraps it in a shop over the caller's inventory, or throws when
 * it is no shop record.
 */
#include "game/economy/ShopFactory.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "game/base/TypeName.h"

namespace game {

std::unique_ptr<BaseShop> ShopFactory::CreateShop(Configs& configs, uint32_t confId,
                                                  Inventory& inventory) {
    ConfBase* record = configs.Find<ConfBase>(confId);
    // A missing record is caught here too, since dynamic_cast of a null pointer gives null.
    if (const auto* shop = dynamic_cast<const ConfBaseShop*>(record)) {
        return std::make_unique<BaseShop>(*shop, inventory);
    }
    const std::string typeName = record != nullptr ? FullTypeName(typeid(*record)) : "";
    throw std::runtime_error("Doesn't have shop for config " + typeName);
}

}  // namespace game
