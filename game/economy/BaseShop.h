#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/autogen/ConfRecords.h"
#include "game/economy/ShopStates.h"
#include "game/persist/Inventory.h"
#include "game/persist/ItemSaveState.h"

namespace game {

// One shop of the market: answers what its items cost, whether the player owns, has equipped or
// can afford them, and buys and equips them in the inventory. The record and the inventory
// outlive the shop (both belong to the game root for the life of the game).
class BaseShop {
public:
    using ItemList = std::vector<std::unique_ptr<ConfBaseShopItem>>;

    BaseShop(const ConfBaseShop& conf, Inventory& inventory);

    int ItemsCount() const { return static_cast<int>(_items.size()); }
    // The record's own list, in configuration order.
    const ItemList& Items() const { return _items; }
    EnumShopType Type() const { return _conf.shopType; }

    // Raises std::out_of_range for an index outside 0 .. ItemsCount() - 1.
    const ConfBaseShopItem& GetItemAt(int index) const;

    ItemSaveState GetStateForItem(const ConfBaseShopItem& item) const;
    // Equipped without being purchased reads as NotPurchased: only what is owned can be worn.
    ItemShopState GetItemShopState(const ConfBaseShopItem& item) const;
    bool HaveMoney(uint32_t money) const;

    // With fewer coins than the price nothing changes and the result is NoMoney. Otherwise the
    // price leaves the coin balance and the item's amount joins the purchased items, both or
    // neither: an item the configuration does not know raises before any coin is taken.
    PurchaseResult TryBuyItem(const ConfBaseShopItem& item);
    // The inventory's answer (Inventory::TryEquipItem).
    bool TryEquipItem(const ConfBaseShopItem& item);

private:
    const ConfBaseShop& _conf;
    const ItemList& _items;
    Inventory& _inventory;
};

}  // namespace game
