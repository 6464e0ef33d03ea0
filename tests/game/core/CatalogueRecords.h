#pragma once

#include <utility>
#include <vector>

#include "game/autogen/ConfRecords.h"

namespace game::test {

// Pieces of a level catalogue record, for tests that build one in code.
inline ConfLevelData LevelEntry(uint32_t id, EnumLevelType type) {
    ConfLevelData level;
    level.levelID = id;
    level.levelType = type;
    return level;
}

inline ConfLevelsPattern LevelPattern(std::vector<EnumLevelType> sequence) {
    ConfLevelsPattern pattern;
    pattern.sequence = std::move(sequence);
    return pattern;
}

}  // namespace game::test
