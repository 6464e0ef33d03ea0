/*
 * Finds a character's movement, score and view, links movement and view to each other, and passes
 * each new action to those two. OnCreate has to run first, since OnStart and SetAction quietly
 * skip parts that have not been found.
 */
#include "game/race/Character.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/CharacterMovement.h"
#include "game/race/CharacterScore.h"
#include "game/race/CharacterView.h"

namespace game {

void Character::Describe(engine::TypeBuilder& t) {
    t.Field("_action", &Character::_action);
}

void Character::OnCreate() {
    _movement = GetComponent<CharacterMovement>();
    _score = GetComponent<CharacterScore>();
    _view = gameObject().GetComponentInChildren<CharacterView>(true);
}

void Character::OnStart() {
    if (_movement && _view) {
        _movement->SetView(_view.get());
        _view->SetMovement(_movement.get());
    }
}

void Character::SetAction(Action action) {
    _action = action;
    if (_view) {
        _view->SetAction(action);
    }
    if (_movement) {
        _movement->SetAction(action);
    }
}

}  // namespace game
