#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/autogen/DataRecords.h"
#include "game/autogen/Enums.h"
#include "game/persist/IPersistent.h"

namespace game {

// The highest level of a configured buff type, or none for a type the configuration does not
// have. The game binds it to its buff catalogue (BuffSettings::MaxLevels()).
using BuffMaxLevelLookup = std::function<std::optional<uint32_t>(EnumBuffType type)>;

// The buff levels the player owns: one DataBuff per bought type, level 0 = not bought. Levels
// only go up, one at a time, and stop at the configured top. Changes live in memory until the
// game data saves.
class Buffs final : public IPersistent {
public:
    Buffs() = default;
    explicit Buffs(BuffMaxLevelLookup maxLevels) : _maxLevels(std::move(maxLevels)) {}

    void SetMaxLevelLookup(BuffMaxLevelLookup maxLevels) { _maxLevels = std::move(maxLevels); }

    // The level of the first entry of that type, else 0.
    uint32_t GetLevel(EnumBuffType type) const;
    // Every entry of that type whose buff is configured goes one level up, but not past the
    // buff's top; when none did, an entry of that type at level 1 is appended.
    void UpgradeLevel(EnumBuffType type);

    const std::vector<DataBuff>& List() const { return _buffs; }

    // Takes the saved entries. One whose type is no buff type is dropped, and a level above
    // its buff's top is lowered to the top (each refused value is logged, RefuseValue).
    void Load(DataGame& data) override;
    void Save(DataGame& data) override;

private:
    std::optional<uint32_t> MaxLevelOf(EnumBuffType type) const;

    BuffMaxLevelLookup _maxLevels;
    std::vector<DataBuff> _buffs;
};

}  // namespace game
