#pragma once

#include "game/persist/Buffs.h"
#include "game/persist/Inventory.h"

namespace game {

class PlayerProgress;

// The game's saved structures, created together on first use and never replaced. The game root
// binds the inventory to its configuration (Inventory::SetItemLookup) and the buffs to its buff
// catalogue (Buffs::SetMaxLevelLookup), and registers the structures with the game data in this
// order: progress, inventory, buffs.
//
// The player progress sits above this library (it reads the level catalogue), so Progress() is
// defined with it in game/core; only the game root and what sits above it may call it.
class Save {
public:
    static game::PlayerProgress& Progress();
    static game::Inventory& Inventory();
    static game::Buffs& Buffs();

private:
    struct Structures {
        game::Inventory inventory;
        game::Buffs buffs;
    };
    static Structures& structures();
};

}  // namespace game
