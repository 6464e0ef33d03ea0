/*
 * Builds the buff list once, rejecting repeated types, and answers lookups by scanning it.
 */
#include "game/economy/BuffSettings.h"

#include <stdexcept>

namespace game {

BuffSettings::BuffSettings(const ConfGameBuffs& conf) {
    _loadedBuffs.reserve(conf.buffs.size());
    for (const ConfBuff& buff : conf.buffs) {
        const Buff* existing = nullptr;
        // Searches only the buffs added so far, so the second of two equal types is the one that
        // throws.
        if (TryGet(buff.buffType, existing)) {
            throw std::logic_error("The config contains a duplicate buff.");
        }
        _loadedBuffs.emplace_back(buff);
    }
}

bool BuffSettings::TryGet(EnumBuffType type, const Buff*& value) const {
    for (const Buff& buff : _loadedBuffs) {
        if (buff.Type == type) {
            value = &buff;
            return true;
        }
    }
    value = nullptr;
    return false;
}

BuffMaxLevelLookup BuffSettings::MaxLevels() const {
    return [this](EnumBuffType type) -> std::optional<uint32_t> {
        const Buff* buff = nullptr;
        if (!TryGet(type, buff)) {
            // No value means an unknown type, which differs from 0, the answer for a known buff
            // without levels.
            return std::nullopt;
        }
        return buff->MaxLevel();
    };
}

}  // namespace game
