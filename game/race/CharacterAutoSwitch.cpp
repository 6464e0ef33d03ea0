#include "game/race/CharacterAutoSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/Character.h"

namespace game {

void CharacterAutoSwitch::Describe(engine::TypeBuilder& t) {
    t.Field("_switchAction", &CharacterAutoSwitch::_switchAction)
        .Field("_switchDelay", &CharacterAutoSwitch::_switchDelay);
}

void CharacterAutoSwitch::OnTriggerEnter(engine::Collider& other) {
    Character* racer = other.gameObject().GetComponent<Character>();
    if (racer == nullptr) {
        return;
    }
    // One routine per entry, none cancelled: two zones in quick succession both switch.
    StartRoutine(SwitchAfterDelay(engine::Ref<Character>(racer), _switchAction, _switchDelay));
}

engine::Routine CharacterAutoSwitch::SwitchAfterDelay(engine::Ref<Character> racer,
                                                      CharacterAction action, float delay) {
    co_await engine::Seconds{delay};
    if (racer) {
        racer->SetAction(action);
    }
}

}  // namespace game
