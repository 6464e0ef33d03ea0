#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/race/CharacterLevelsCohorts.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// A racer's score between 0 and a maximum, and the level (cohort) its share of the maximum
// falls in. Shown to the player; it never changes how a racer moves or who wins.
class CharacterScore : public engine::Component {
public:
    engine::Event<int> OnChange;  // every change, with the delta as requested
    engine::Event<> OnLevelIncreased;
    engine::Event<> OnLevelDecreased;

    static void Describe(engine::TypeBuilder& t);

    void OnStart() override;

    // Adds delta (which may be negative), keeping the score within 0 to the maximum.
    void Change(int delta);

    int Value() const { return _value; }
    int MaxValue() const { return _maxValue; }
    // Value over the maximum, within 0 to 1 (0 when the maximum is not positive).
    float Progress() const;
    int Level() const { return _cohorts.FindCohort(Progress()); }
    const CharacterLevelsCohorts& Cohorts() const { return _cohorts; }

private:
    int _value = 0;
    int _maxValue = 200;
    CharacterLevelsCohorts _cohorts;
    float _initialProgress = 0.5F;
};

}  // namespace game
