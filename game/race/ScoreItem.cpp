/*
 * A collider whose object has a CharacterScore triggers GrabReward, which leads to TakeItem: it
 * changes the score, destroys the item and spawns the effect. GrabReward is the step that ScoreArc
 * overrides to deal with its neighbours before calling TakeItem.
 */
#include "game/race/ScoreItem.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/CharacterScore.h"
#include "game/race/ScoreRounding.h"

namespace game {

void ScoreItem::Describe(engine::TypeBuilder& t) {
    t.Field("_scorePercentage", &ScoreItem::_scorePercentage)
        .Field("_score", &ScoreItem::_score)
        .Field("_pickupEffect", &ScoreItem::_pickupEffect)
        .Field("_pickupEffectOffset", &ScoreItem::_pickupEffectOffset);
}

void ScoreItem::OnTriggerEnter(engine::Collider& other) {
    if (auto* score = other.gameObject().GetComponent<CharacterScore>()) {
        GrabReward(*score);
    }
}

void ScoreItem::GrabReward(CharacterScore& score) {
    TakeItem(score);
}

void ScoreItem::TakeItem(CharacterScore& score) {
    // The share is worked out on the score as it stands before either change.
    score.Change(RoundHalfEven(_scorePercentage * static_cast<float>(score.Value())));
    // With a share of 0.5, a flat score of 10 and 40 on the counter, the two changes are 20 and
    // then 10.
    score.Change(_score);
    // Worked out before the item is destroyed. The offset is added in world axes, so the item's
    // rotation doesn't turn it.
    const engine::Vec3 effectAt = transform().position() + _pickupEffectOffset;
    world().Destroy(gameObject());
    if (!_pickupEffect) {
        return;
    }
    auto* resources = world().GetServer<engine::Resources>();
    if (resources == nullptr) {
        return;
    }
    engine::GameObject& effect = resources->Instantiate(world(), *_pickupEffect.target);
    effect.transform().SetPosition(effectAt);
}

}  // namespace game
