#include "game/economy/BaseShop.h"

#include <stdexcept>
#include <string>

namespace game {

BaseShop::BaseShop(const ConfBaseShop& conf, Inventory& inventory)
    : _conf(conf), _items(conf.confItems), _inventory(inventory) {}

const ConfBaseShopItem& BaseShop::GetItemAt(int index) const {
    if (index < 0 || index >= ItemsCount()) {
        throw std::out_of_range("index " + std::to_string(index) + " is outside the shop's " +
                                std::to_string(ItemsCount()) + " items");
    }
    return *_items[static_cast<size_t>(index)];
}

ItemSaveState BaseShop::GetStateForItem(const ConfBaseShopItem& item) const {
    const uint32_t id = item.itemAmount.protoId;
    return ItemSaveState(_inventory.IsPurchasedItem(id), _inventory.IsEquippedItem(id));
}

ItemShopState BaseShop::GetItemShopState(const ConfBaseShopItem& item) const {
    const ItemSaveState state = GetStateForItem(item);
    if (!state.IsHas) {
        return ItemShopState::NotPurchased;
    }
    return state.IsEquipped ? ItemShopState::Equipment : ItemShopState::Purchased;
}

bool BaseShop::HaveMoney(uint32_t money) const {
    return _inventory.GetConsumableItemAmount(EnumConsumable::COIN) >= money;
}

PurchaseResult BaseShop::TryBuyItem(const ConfBaseShopItem& item) {
    if (!HaveMoney(item.price)) {
        return PurchaseResult::NoMoney;
    }
    // The item goes in first: adding it is the step that can fail (an id without a record), and
    // it fails before anything changed. Taking the coins cannot fail once the balance covers a
    // price above 0; for a free item no coins are due, so none can go missing.
    _inventory.AddPurchaseItem(item.itemAmount.protoId, item.itemAmount.amount);
    _inventory.RemoveConsumableItem(EnumConsumable::COIN, item.price);
    return PurchaseResult::Purchased;
}

bool BaseShop::TryEquipItem(const ConfBaseShopItem& item) {
    return _inventory.TryEquipItem(item.itemAmount.protoId);
}

}  // namespace game
