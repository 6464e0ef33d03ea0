#pragma once

#include <vector>

#include "game/autogen/ConfRecords.h"
#include "game/economy/Buff.h"
#include "game/persist/Buffs.h"

namespace game {

// The buff catalogue of "@game_buffs", built once at start-up, in configuration order. Two
// buffs of one type raise std::logic_error "The config contains a duplicate buff.".
class BuffSettings {
public:
    explicit BuffSettings(const ConfGameBuffs& conf);

    // The buff of that type; false and nullptr when there is none.
    bool TryGet(EnumBuffType type, const Buff*& value) const;
    const std::vector<Buff>& LoadedBuffs() const { return _loadedBuffs; }

    // The top levels for the player's buffs (Buffs::SetMaxLevelLookup); reads this catalogue,
    // which must outlive the buffs bound to it.
    BuffMaxLevelLookup MaxLevels() const;

private:
    std::vector<Buff> _loadedBuffs;
};

}  // namespace game
