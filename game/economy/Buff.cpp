/*
 * Answers questions about one buff by combining its configured level table with the level the
 * player owns, which is read afresh on each call.
 */
#include "game/economy/Buff.h"

#include <algorithm>
#include <stdexcept>

namespace game {

std::string BuffTypeName(EnumBuffType type) {
    switch (type) {
        case EnumBuffType::BUFF1:
            return "BUFF1";
        case EnumBuffType::BUFF2:
            return "BUFF2";
        case EnumBuffType::BUFF3:
            return "BUFF3";
    }
    return std::to_string(static_cast<int32_t>(type));
}

Buff::Buff(const ConfBuff& conf)
    : Type(conf.buffType),
      Title(conf.view.title),
      Icon(conf.view.icon.empty() ? std::nullopt : std::optional<std::string>(conf.view.icon)),
      _progression(conf.progression) {}

uint32_t Buff::GetCurrentLevel(const Buffs& owned) const {
    return owned.GetLevel(Type);
}

bool Buff::CanUpgrade(const Buffs& owned) const {
    return GetCurrentLevel(owned) < MaxLevel();
}

const ConfBuffLevel& Buff::GetLevelInfo(int64_t level, const Buffs& owned) const {
    // Checked first because the clamping below always ends on some entry, and an empty table has
    // none.
    if (_progression.levels.empty()) {
        throw std::out_of_range("Buff " + BuffTypeName(Type) + " has no levels");
    }
    if (level == -1) {
        level = GetCurrentLevel(owned);
    }
    // With 3 levels, level 5 is capped to 3 and reads entry 2; level 0 becomes -1, is raised to 0
    // and reads entry 0.
    const int64_t capped = std::min<int64_t>(level, MaxLevel());
    return _progression.levels[static_cast<size_t>(std::max<int64_t>(capped - 1, 0))];
}

}  // namespace game
