#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/autogen/ConfRecords.h"
#include "game/autogen/DataRecords.h"
#include "game/autogen/Enums.h"
#include "game/persist/IPersistent.h"

namespace game {

// Finds the configuration record of an inventory item by id, raising the configuration's
// "Invalid config: <id>" error when there is none. The game root binds it to its configuration
// (Configs::Get<ConfInventoryItem>); the records outlive every inventory entry.
using InventoryItemLookup = std::function<const ConfInventoryItem&(uint32_t id)>;

// What the player owns: purchased items with their amounts (among them the consumables COIN and
// KEY, whose amounts are the coin and key balances) and the equipped items, at most one per slot
// type. Amounts are unsigned 32-bit and wrap on overflow; a consumable balance never goes below 0.
class Inventory final : public IPersistent {
public:
    // One owned item. A reference type: until the next load the equipped list holds the very
    // objects of the purchased list.
    class InventoryAmountItem {
    public:
        // Looks the item up; an unknown id raises the lookup's error.
        InventoryAmountItem(uint32_t id, uint32_t amount, const InventoryItemLookup& items);

        uint32_t Amount = 0;  // for an equipped entry: the amount when it was equipped or loaded

        uint32_t ID() const { return _item->id; }
        const ConfInventoryItem& Item() const { return *_item; }

        DataItem ToSaveData() const;
        static DataItem ConvertToSaveData(const InventoryAmountItem& item);
        static std::shared_ptr<InventoryAmountItem> FromSaveData(const DataItem& d,
                                                                 const InventoryItemLookup& items);

    private:
        const ConfInventoryItem* _item;
    };
    using ItemRef = std::shared_ptr<InventoryAmountItem>;
    using ItemList = std::vector<ItemRef>;

    // Without a lookup, creating an entry raises std::logic_error until SetItemLookup.
    Inventory() = default;
    explicit Inventory(InventoryItemLookup items) : _items(std::move(items)) {}

    void SetItemLookup(InventoryItemLookup items) { _items = std::move(items); }

    bool IsPurchasedItem(uint32_t itemId) const;
    bool IsPurchasedItem(uint32_t itemId, ItemRef& item) const;
    bool IsEquippedItem(uint32_t itemId) const;
    bool IsEquippedItem(uint32_t itemId, ItemRef& item) const;
    static bool ListContainsId(const ItemList& list, uint32_t id);
    // result: the first entry of list with that id, or nullptr.
    static bool ListContainsId(const ItemList& list, uint32_t id, ItemRef& result);

    // The sum of Amount over every purchased entry with that id (0 when none).
    uint32_t GetItemAmount(uint32_t itemId) const;
    // The first purchased entry with that id gets amount; when none, a new entry is appended.
    void SetOrCreatePurchasedItem(uint32_t itemID, uint32_t amount);
    // The first purchased entry with that id gets amount more; when none, a new entry is appended.
    void AddPurchaseItem(uint32_t itemID, uint32_t amount);

    // The new balance.
    uint32_t AddConsumableItem(EnumConsumable type, uint32_t amount);
    // The new balance: 0 when amount is at least the balance.
    uint32_t RemoveConsumableItem(EnumConsumable type, uint32_t amount);
    uint32_t GetConsumableItemAmount(EnumConsumable type) const;

    // Equips the first purchased entry with that id unless an entry with that id is equipped
    // already or its slot type is NONE. Returns false in every case.
    bool TryEquipItem(uint32_t itemId);
    // Puts item in place of the equipped entry of its slot type, or appends it.
    void Equip(const ItemRef& item);

    const ItemList& Purchased() const { return _purchased; }
    const ItemList& Equipped() const { return _equipped; }

    // Anything larger is not an amount play produces: a balance gone below 0 and wrapped, or
    // damage. A coin counter shows it as a signed 32-bit number.
    static constexpr uint32_t kMaxAmount = 2'147'483'647;

    // New entries from the record, each checked; a refused one is logged (RefuseValue) and not
    // taken: an item the configuration does not have is dropped, an amount above kMaxAmount is
    // reset to 0, and an equipped entry is dropped unless it is purchased, has a slot and its
    // slot is free. Raises only without an item lookup, leaving the inventory as it was.
    void Load(DataGame& data) override;
    void Save(DataGame& data) override;

    static ItemList FromSaveData(const std::vector<DataItem>& list,
                                 const InventoryItemLookup& items);
    static std::vector<DataItem> ToSaveData(const ItemList& list);

private:
    ItemList TakeList(const std::vector<DataItem>& list, const std::string& field);
    // Why item cannot be equipped beside the ones already equipped, or none.
    static std::optional<std::string> WhyNotEquippable(const InventoryAmountItem& item,
                                                       const ItemList& purchased,
                                                       const ItemList& equipped);

    InventoryItemLookup _items;
    ItemList _purchased;
    ItemList _equipped;
};

}  // namespace game
