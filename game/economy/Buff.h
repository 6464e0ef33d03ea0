#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/autogen/ConfRecords.h"
#include "game/autogen/Enums.h"
#include "game/persist/Buffs.h"
#include "game/persist/Save.h"

namespace game {

// "BUFF1", "BUFF2", "BUFF3"; the number in decimal for a value that names no buff type.
std::string BuffTypeName(EnumBuffType type);

// One configured buff: its type, title, icon and level table. Entry i of the table describes
// level i + 1. The owned level is read from the player's buffs (Save::Buffs() unless given).
class Buff {
public:
    explicit Buff(const ConfBuff& conf);

    EnumBuffType Type;
    std::string Title;
    // The icon sprite's resource path; none when the configuration leaves it empty.
    std::optional<std::string> Icon;

    uint32_t MaxLevel() const { return static_cast<uint32_t>(_progression.levels.size()); }
    uint32_t GetCurrentLevel(const Buffs& owned = Save::Buffs()) const;
    bool CanUpgrade(const Buffs& owned = Save::Buffs()) const;
    // The entry of level (1-based; -1: the current level): level 0 reads the first entry and a
    // level above MaxLevel the last. A buff without levels raises std::out_of_range.
    const ConfBuffLevel& GetLevelInfo(int64_t level, const Buffs& owned = Save::Buffs()) const;

private:
    ConfBuffProgression _progression;
};

}  // namespace game
