/*
 * Keeps the purchased and equipped items as two lists of shared entries, each entry bound to its
 * configuration record when it is created. Queries and balance changes search the purchased list
 * from the front, and equipping passes an entry of that list on to the equipped one. Load checks
 * the record's values in local lists and swaps them in at the end, while Save writes both live
 * lists out unchecked. The item lookup has to be set before any entry is created, whether by play
 * or by loading.
 */
#include "game/persist/Inventory.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "game/util/EnumHelper.h"

namespace game {

namespace {

uint32_t ConsumableId(EnumConsumable type) {
    return EnumHelper::IdFromConsumableType(type);
}

// Turns an unset lookup into a logic_error with a clear message; calling an empty std::function
// would raise bad_function_call instead. An unknown id raises whatever the lookup itself raises.
const ConfInventoryItem& LookUp(const InventoryItemLookup& items, uint32_t id) {
    if (!items) {
        throw std::logic_error("Inventory: no item configuration to look items up in");
    }
    return items(id);
}

}  // namespace

// The entry keeps only a pointer to the record, so the record must outlive it. If the lookup
// raises, no entry comes into being, which is why the rest of the class never tests for a missing
// record.
Inventory::InventoryAmountItem::InventoryAmountItem(uint32_t id, uint32_t amount,
                                                    const InventoryItemLookup& items)
    : Amount(amount), _item(&LookUp(items, id)) {}

// The id comes from the configuration record, since the entry stores no id of its own.
DataItem Inventory::InventoryAmountItem::ToSaveData() const {
    DataItem d;
    d.amount = Amount;
    d.protoId = ID();
    return d;
}

DataItem Inventory::InventoryAmountItem::ConvertToSaveData(const InventoryAmountItem& item) {
    return item.ToSaveData();
}

std::shared_ptr<Inventory::InventoryAmountItem> Inventory::InventoryAmountItem::FromSaveData(
    const DataItem& d, const InventoryItemLookup& items) {
    return std::make_shared<InventoryAmountItem>(d.protoId, d.amount, items);
}

bool Inventory::ListContainsId(const ItemList& list, uint32_t id) {
    ItemRef ignored;
    return ListContainsId(list, id, ignored);
}

bool Inventory::ListContainsId(const ItemList& list, uint32_t id, ItemRef& result) {
    for (const ItemRef& entry : list) {
        if (entry->ID() == id) {
            result = entry;
            return true;
        }
    }
    // Cleared on a miss so that a caller reusing its variable cannot go on with an entry from an
    // earlier search.
    result = nullptr;
    return false;
}

bool Inventory::IsPurchasedItem(uint32_t itemId) const {
    return ListContainsId(_purchased, itemId);
}

bool Inventory::IsPurchasedItem(uint32_t itemId, ItemRef& item) const {
    return ListContainsId(_purchased, itemId, item);
}

bool Inventory::IsEquippedItem(uint32_t itemId) const {
    return ListContainsId(_equipped, itemId);
}

bool Inventory::IsEquippedItem(uint32_t itemId, ItemRef& item) const {
    return ListContainsId(_equipped, itemId, item);
}

uint32_t Inventory::GetItemAmount(uint32_t itemId) const {
    uint32_t sum = 0;
    for (const ItemRef& entry : _purchased) {
        if (entry->ID() == itemId) {
            sum += entry->Amount;  // wraps like every amount
        }
    }
    return sum;
}

void Inventory::SetOrCreatePurchasedItem(uint32_t itemID, uint32_t amount) {
    ItemRef entry;
    if (IsPurchasedItem(itemID, entry)) {
        entry->Amount = amount;
    } else {
        _purchased.push_back(std::make_shared<InventoryAmountItem>(itemID, amount, _items));
    }
}

void Inventory::AddPurchaseItem(uint32_t itemID, uint32_t amount) {
    ItemRef entry;
    if (IsPurchasedItem(itemID, entry)) {
        entry->Amount += amount;
    } else {
        _purchased.push_back(std::make_shared<InventoryAmountItem>(itemID, amount, _items));
    }
}

// The balance is worked out before the write, as the entry may not exist yet. With no coins held,
// adding 5 gives 0 + 5 and appends an entry of 5; adding 3 more sets that entry to 8.
uint32_t Inventory::AddConsumableItem(EnumConsumable type, uint32_t amount) {
    const uint32_t id = ConsumableId(type);
    const uint32_t balance = GetItemAmount(id) + amount;
    SetOrCreatePurchasedItem(id, balance);
    return balance;
}

uint32_t Inventory::RemoveConsumableItem(EnumConsumable type, uint32_t amount) {
    const uint32_t id = ConsumableId(type);
    const uint32_t held = GetItemAmount(id);
    // Compared before subtracting because the amounts are unsigned: taking 5 from 3 would wrap to
    // 4294967294, whereas here it gives 0.
    const uint32_t balance = amount >= held ? 0 : held - amount;
    // Taking from an item that was never held still appends an entry with amount 0, so
    // IsPurchasedItem is true for it from then on.
    SetOrCreatePurchasedItem(id, balance);
    return balance;
}

uint32_t Inventory::GetConsumableItemAmount(EnumConsumable type) const {
    return GetItemAmount(ConsumableId(type));
}

bool Inventory::TryEquipItem(uint32_t itemId) {
    if (IsEquippedItem(itemId)) {
        return false;
    }
    ItemRef entry;
    if (!IsPurchasedItem(itemId, entry)) {
        return false;
    }
    if (entry->Item().slotType != EnumSlotType::NONE) {
        Equip(entry);
    }
    return false;
}

// Does not check that the item is purchased or that its slot is other than NONE; TryEquipItem
// tests both before it calls. Replacing in place keeps one entry per slot type and leaves the
// order of the others unchanged.
void Inventory::Equip(const ItemRef& item) {
    const EnumSlotType slot = item->Item().slotType;
    for (ItemRef& equipped : _equipped) {
        if (equipped->Item().slotType == slot) {
            equipped = item;
            return;
        }
    }
    _equipped.push_back(item);
}

void Inventory::Load(DataGame& data) {
    // Without this test TakeList would catch the missing lookup's error once per entry and drop
    // everything as if each item were unknown. Two empty lists need no lookup and load normally.
    if (!_items && (!data.inventory.purchased.empty() || !data.inventory.equipped.empty())) {
        LookUp(_items, 0);  // raises: without the configuration no entry can be taken
    }
    // Both lists are built before either replaces the live one.
    ItemList purchased = TakeList(data.inventory.purchased, "inventory.purchased");
    ItemList equipped;
    // Equipped entries become objects of their own here, separate from the purchased ones with the
    // same id, so a later change of a purchased amount does not reach them.
    const ItemList candidates = TakeList(data.inventory.equipped, "inventory.equipped");
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Checked against the local lists, because the members still hold the state from before
        // the load. Entries are accepted in saved order: if the entries at 0 and 1 share a slot, 0
        // stays and 1 is refused, even when both name the same item.
        if (const std::optional<std::string> why =
                WhyNotEquippable(*candidates[i], purchased, equipped)) {
            RefuseValue("inventory.equipped[" + std::to_string(i) + "].protoId = " +
                        std::to_string(candidates[i]->ID()) + " (" + *why + "); dropped");
        } else {
            equipped.push_back(candidates[i]);
        }
    }
    _purchased = std::move(purchased);
    _equipped = std::move(equipped);
}

// Turns saved records into entries, leaving out those whose item cannot be looked up. The field
// name only serves the log lines, whose index is the position in the saved list and not in the
// shorter result.
Inventory::ItemList Inventory::TakeList(const std::vector<DataItem>& list,
                                        const std::string& field) {
    ItemList result;
    result.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = field + "[" + std::to_string(i) + "]";
        // A copy, so that resetting the amount leaves the game data's record as it was loaded.
        DataItem d = list[i];
        if (d.amount > kMaxAmount) {
            RefuseValue(at + ".amount = " + std::to_string(d.amount) + " (more than " +
                        std::to_string(kMaxAmount) + "); reset to 0");
            // Only the amount is lost and the item stays owned: 4294967295 becomes 0, while
            // 2147483647 is still accepted.
            d.amount = 0;
        }
        try {
            result.push_back(InventoryAmountItem::FromSaveData(d, _items));
        } catch (const std::exception& e) {
            // An item the configuration no longer has (a content update dropped it, or damage
            // changed the id) costs that item, not the whole inventory.
            RefuseValue(at + ".protoId = " + std::to_string(d.protoId) + " (" + e.what() +
                        "); dropped");
        }
    }
    return result;
}

// Ownership is tested by id and not by amount, so an item held with amount 0 can still be
// equipped. The order of the tests decides which reason is logged when several apply.
std::optional<std::string> Inventory::WhyNotEquippable(const InventoryAmountItem& item,
                                                       const ItemList& purchased,
                                                       const ItemList& equipped) {
    if (!ListContainsId(purchased, item.ID())) {
        return "not purchased";
    }
    const EnumSlotType slot = item.Item().slotType;
    if (slot == EnumSlotType::NONE) {
        return "has no slot";
    }
    for (const ItemRef& taken : equipped) {
        if (taken->Item().slotType == slot) {
            return "its slot is taken by item " + std::to_string(taken->ID());
        }
    }
    return std::nullopt;
}

void Inventory::Save(DataGame& data) {
    data.inventory.purchased = ToSaveData(_purchased);
    data.inventory.equipped = ToSaveData(_equipped);
}

// Unlike TakeList this checks no amounts and catches nothing, so one unknown id raises and the
// whole result is lost.
Inventory::ItemList Inventory::FromSaveData(const std::vector<DataItem>& list,
                                            const InventoryItemLookup& items) {
    ItemList result;
    result.reserve(list.size());
    for (const DataItem& d : list) {
        result.push_back(InventoryAmountItem::FromSaveData(d, items));
    }
    return result;
}

std::vector<DataItem> Inventory::ToSaveData(const ItemList& list) {
    std::vector<DataItem> result;
    result.reserve(list.size());
    for (const ItemRef& entry : list) {
        result.push_back(entry->ToSaveData());
    }
    return result;
}

}  // namespace game
