/*
 * Both accessors reach into one function-local static, whose first initialisation C++ makes
 * thread-safe; use of the returned references is not locked here.
 */
#include "game/persist/Save.h"

namespace game {

Save::Structures& Save::structures() {
    static Structures all;
    return all;
}

game::Inventory& Save::Inventory() {
    return structures().inventory;
}

}  // namespace game

namespace game {

game::Buffs& Save::Buffs() {
    return structures().buffs;
}

}  // namespace game
