/*
 * Registers the level bar's texts, images, league dots and sequence length by name, which is all
 * this component does beyond holding them.
 */
#include "game/ui/windows/rewards/LevelProgression.h"

#include "engine/resources/TypeRegistry.h"

namespace game {

void LevelProgression::Describe(engine::TypeBuilder& t) {
    t.Field("levelText", &LevelProgression::levelText)
        .Field("filler", &LevelProgression::filler)
        .Field("currentLeague", &LevelProgression::currentLeague)
        .Field("nextLeague", &LevelProgression::nextLeague)
        .Field("currentLevelDots", &LevelProgression::currentLevelDots)
        .Field("_sequenceLength", &LevelProgression::_sequenceLength);
}

}  // namespace game
