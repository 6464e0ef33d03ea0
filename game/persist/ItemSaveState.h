#pragma once

namespace game {

// How the inventory holds an item, as the shops describe it.
struct ItemSaveState {
    bool IsHas = false;
    bool IsEquipped = false;

    ItemSaveState() = default;
    ItemSaveState(bool isHas, bool isEquipped) : IsHas(isHas), IsEquipped(isEquipped) {}
};

}  // namespace game
