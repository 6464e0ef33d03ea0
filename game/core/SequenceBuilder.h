#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/LevelSettings.h"

namespace game {

// Builds the sequences of level ids the player plays: the default order (after the tutorial)
// and, for ever after it, sequences generated from the catalogue's patterns. Its generator is
// made once per world from the world's seed, so the same seed replays the same sequences.
class SequenceBuilder {
public:
    static engine::Random& Random();

    static const std::vector<uint32_t>& BuildDefault(const LevelSettings& levels);
    static std::vector<uint32_t> BuildDefaultWithTutorial(const LevelSettings& levels);
    // One id per pattern entry: each type's levels without repetition until that type's pool
    // is used up, then independent picks among all of the type.
    static std::vector<uint32_t> BuildByPattern(const LevelSettings& levels,
                                                const std::vector<EnumLevelType>& pattern);
    // Draws one level of levelType from pool into shuffled (from all levels of the type when
    // pool is empty). std::invalid_argument for a missing shuffled; std::out_of_range when
    // the catalogue has no level of that type.
    static void AddRandomLevelToShuffle(const LevelSettings& levels, std::vector<LevelData>& pool,
                                        std::vector<uint32_t>* shuffled, EnumLevelType levelType);
};

}  // namespace game
