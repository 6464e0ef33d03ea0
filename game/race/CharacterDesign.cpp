/*
 * Turns the footfall events of an outfit's animation into OnStepComplete, so listeners get the
 * foot and a position without knowing the outfit. Both event callbacks end in OnAnimationIntEvent,
 * which ignores names other than "Footstep".
 */
#include "game/race/CharacterDesign.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void CharacterDesign::Describe(engine::TypeBuilder& t) {
    t.Field("_leftFoot", &CharacterDesign::_leftFoot)
        .Field("_rightFoot", &CharacterDesign::_rightFoot);
}

void CharacterDesign::Footstep(int foot) {
    const engine::GameObject* touching = foot == 0 ? _leftFoot.get() : _rightFoot.get();
    const engine::Vec3 position =
        touching != nullptr ? touching->transform().position() : transform().position();
    OnStepComplete.Raise(foot, position);
}

void CharacterDesign::OnAnimationEvent(std::string_view name) {
    // An event sent without a parameter counts as 0, so it lands on the left foot.
    OnAnimationIntEvent(name, 0);
}

void CharacterDesign::OnAnimationIntEvent(std::string_view name, int intParameter) {
    if (name == "Footstep") {
        Footstep(intParameter);
    }
}

}  // namespace game
