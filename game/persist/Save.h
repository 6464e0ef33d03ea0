#pragma once

#include "game/persist/Buffs.h"
#include "game/persist/Inventory.h"

namespace game {

// The game's saved structures, created together on first use and never replaced. The game root
// binds the inventory to its configuration (Inventory::SetItemLookup) and the buffs to its buff
// catalogue (Buffs::SetMaxLevelLookup), and registers the structures with the game data in this
// order: progress, inventory, buffs.
//
// The player progress (PlayerProgress) takes the slot before the inventory, with an accessor
// Progress(), when it is built; until then the game registers the inventory and the buffs.
class Save {
public:
    static game::Inventory& Inventory();
    static game::Buffs& Buffs();

private:
    struct Structures {
        // Slot: PlayerProgress Progress (created first).
        game::Inventory inventory;
        game::Buffs buffs;
    };
    static Structures& structures();
};

}  // namespace game
