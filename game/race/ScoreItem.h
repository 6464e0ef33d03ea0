#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/Template.h"

namespace engine {
class Collider;
class TypeBuilder;
}  // namespace engine

namespace game {

class CharacterScore;

// A pick-up on the track: the racer that touches it gains (or loses) a share of its score and
// a fixed amount, then the item goes away.
class ScoreItem : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnTriggerEnter(engine::Collider& other) override;

    // Applies the item to score, destroys the item and shows the pick-up effect.
    virtual void GrabReward(CharacterScore& score);

    float scorePercentage() const { return _scorePercentage; }
    int score() const { return _score; }

protected:
    // The change itself, shared with the arcs.
    void TakeItem(CharacterScore& score);

private:
    float _scorePercentage = 0.0F;
    int _score = 0;
    engine::TemplateRef _pickupEffect;
    engine::Vec3 _pickupEffectOffset{0.0F, 1.0F, 0.0F};
};

}  // namespace game
