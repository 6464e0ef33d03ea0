#include "game/race/ScoreArc.h"

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void ScoreArc::Describe(engine::TypeBuilder& t) {
    ScoreItem::Describe(t);
    t.Field("_adjacentArcs", &ScoreArc::_adjacentArcs);
}

void ScoreArc::GrabReward(CharacterScore& score) {
    // A neighbour taken earlier in this step has disabled this arc already. The arc's own
    // object goes only at the end of the frame, so a second enter before then takes it again,
    // just as it does a plain item.
    if (!enabled()) {
        return;
    }
    for (const engine::Ref<ScoreArc>& arc : _adjacentArcs) {
        if (ScoreArc* neighbour = arc.get(); neighbour != nullptr && neighbour != this) {
            neighbour->SetEnabled(false);
            world().Destroy(neighbour->gameObject());
        }
    }
    TakeItem(score);
}

}  // namespace game
