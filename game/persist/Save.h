#pragma once

#include "game/persist/Inventory.h"

namespace game {

// The game's saved structures, created together on first use and never replaced. The game root
// binds the inventory to its configuration (Inventory::SetItemLookup) and registers the
// structures with the game data in this order: progress, inventory, buffs.
//
// Only the inventory exists so far. The player progress (PlayerProgress) takes the slot before
// it and the buffs (Buffs) the slot after it, each with an accessor of its own (Progress(),
// Buffs()), when they are built; until then the game registers the inventory alone.
class Save {
public:
    static game::Inventory& Inventory();

private:
    struct Structures {
        // Slot: PlayerProgress Progress (created first).
        game::Inventory inventory;
        // Slot: Buffs (created last).
    };
    static Structures& structures();
};

}  // namespace game
