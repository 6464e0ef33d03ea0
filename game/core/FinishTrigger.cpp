/*
 * Passes a Character entering the trigger to the Level found among the parents at creation. The
 * Character must sit on the collider's own object, and without a Level nothing is reported.
 */
#include "game/core/FinishTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Level.h"
#include "game/race/Character.h"

namespace game {

void FinishTrigger::OnCreate() {
    _level = gameObject().GetComponentInParent<Level>();
}

void FinishTrigger::OnTriggerEnter(engine::Collider& other) {
    Character* racer = other.gameObject().GetComponent<Character>();
    if (racer != nullptr && _level) {
        _level->FinishLevel(*racer);
    }
}

}  // namespace game
