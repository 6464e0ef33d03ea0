/*
 * Keeps the player's buff levels in a list searched from the front. Load replaces it with the
 * saved entries that pass its checks, UpgradeLevel changes it in memory, and Save copies it whole
 * into the record. Tops come from a lookup that may be unset or may not know a type; Load then
 * takes the level as it stands.
 */
#include "game/persist/Buffs.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// A saved type is a number that may match no enumerator; such a value falls out of the switch and
// gives false.
bool IsBuffType(EnumBuffType type) {
    switch (type) {
        case EnumBuffType::BUFF1:
        case EnumBuffType::BUFF2:
        case EnumBuffType::BUFF3:
            return true;
    }
    return false;
}

}  // namespace

std::optional<uint32_t> Buffs::MaxLevelOf(EnumBuffType type) const {
    return _maxLevels ? _maxLevels(type) : std::nullopt;
}

uint32_t Buffs::GetLevel(EnumBuffType type) const {
    for (const DataBuff& buff : _buffs) {
        if (buff.type == type) {
            return buff.level;
        }
    }
    return 0;
}

void Buffs::UpgradeLevel(EnumBuffType type) {
    bool updated = false;
    for (DataBuff& buff : _buffs) {
        if (buff.type != type) {
            continue;
        }
        // With a top of 5, level 4 becomes 5 and level 5 stays. Both count as updated, so a buff
        // at its top gets no second entry.
        if (const std::optional<uint32_t> top = MaxLevelOf(type)) {
            buff.level = std::min(buff.level + 1, *top);
            updated = true;
        }
    }
    if (!updated) {
        DataBuff added;
        added.type = type;
        added.level = 1;
        _buffs.push_back(added);
    }
}

void Buffs::Load(DataGame& data) {
    std::vector<DataBuff> taken;
    taken.reserve(data.buffs.buffs.size());
    for (size_t i = 0; i < data.buffs.buffs.size(); ++i) {
        DataBuff buff = data.buffs.buffs[i];
        const std::string at = "buffs.buffs[" + std::to_string(i) + "]";
        if (!IsBuffType(buff.type)) {
            RefuseValue(at + ".type = " + std::to_string(static_cast<int32_t>(buff.type)) +
                        " (no buff type); dropped");
            continue;
        }
        if (const std::optional<uint32_t> top = MaxLevelOf(buff.type); top && buff.level > *top) {
            RefuseValue(at + ".level = " + std::to_string(buff.level) + " (more than " +
                        std::to_string(*top) + "); set to " + std::to_string(*top));
            buff.level = *top;
        }
        taken.push_back(buff);
    }
    // The held list changes only here, after every entry was checked.
    _buffs = std::move(taken);
}

void Buffs::Save(DataGame& data) {
    data.buffs.buffs = _buffs;
}

}  // namespace game
