#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/race/ScoreItem.h"

namespace game {

// A score item with alternatives beside it: taking one arc removes its neighbours at once, so
// a racer brushing two of them in one step still takes only the first.
class ScoreArc : public ScoreItem {
public:
    static void Describe(engine::TypeBuilder& t);

    void GrabReward(CharacterScore& score) override;

    const std::vector<engine::Ref<ScoreArc>>& adjacentArcs() const { return _adjacentArcs; }

private:
    std::vector<engine::Ref<ScoreArc>> _adjacentArcs;
};

}  // namespace game
