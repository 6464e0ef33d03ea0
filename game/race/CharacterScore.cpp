/*
 * Keeps a racer's score within 0 and the maximum and announces its changes. OnStart sets the first
 * value without raising an event; after that Change is the way in, raising OnChange first and then
 * a level event if the level moved.
 */
#include "game/race/CharacterScore.h"

#include <algorithm>
#include <cstdint>

#include "engine/resources/TypeRegistry.h"
#include "game/race/ScoreRounding.h"

namespace game {

void CharacterScore::Describe(engine::TypeBuilder& t) {
    t.Field("_maxValue", &CharacterScore::_maxValue)
        .Field("_cohorts", &CharacterScore::_cohorts)
        .Field("_initialProgress", &CharacterScore::_initialProgress);
}

void CharacterScore::OnStart() {
    // A half goes to the even neighbour: 0.5 of 200 is 100, but 0.5 of 5 is 2.5 and gives 2.
    const int start = RoundHalfEven(_initialProgress * static_cast<float>(_maxValue));
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow.
    _value = std::clamp(start, 0, std::max(_maxValue, 0));
}

float CharacterScore::Progress() const {
    if (_maxValue <= 0) {
        return 0.0F;
    }
    return std::clamp(static_cast<float>(_value) / static_cast<float>(_maxValue), 0.0F, 1.0F);
}

void CharacterScore::Change(int delta) {
    const int levelBefore = Level();
    // Added in 64 bits, so a huge delta is clamped rather than overflowing int.
    const int64_t wanted = static_cast<int64_t>(_value) + delta;
    _value = static_cast<int>(std::clamp<int64_t>(wanted, 0, std::max(_maxValue, 0)));
    // At 190 of 200, a delta of 50 stores 200 but is announced as 50.
    OnChange.Raise(delta);
    const int levelAfter = Level();
    // One event per call, however many levels were crossed.
    if (levelAfter > levelBefore) {
        OnLevelIncreased.Raise();
    } else if (levelAfter < levelBefore) {
        OnLevelDecreased.Raise();
    }
}

}  // namespace game
