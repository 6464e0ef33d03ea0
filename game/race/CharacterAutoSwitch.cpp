#include "game/race/CharacterAutoSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/Character.h"

namespace game {

void CharacterAutoSwitch::Describe(engine::TypeBuilder& t) {
    t.Field("_switchAction", &CharacterAutoSwitch::_switchAction)
        .Field("_switchDelay", &CharacterAutoSwitch::_switchDelay);
}

void CharacterAutoSwitch::OnCreate() {
    _pending.reserve(4);  // both racers, and then some
    // A zone waits for racers far more than it holds one: it is out of the frames till then.
    RestHooks(engine::kHookUpdate);
}

void CharacterAutoSwitch::OnDisable() {
    // A deactivated zone forgets its racers; one only switched off keeps them for later.
    if (!gameObject().activeInHierarchy()) {
        _pending.clear();
    }
}

void CharacterAutoSwitch::OnTriggerEnter(engine::Collider& other) {
    Character* racer = other.gameObject().GetComponent<Character>();
    if (racer == nullptr) {
        return;
    }
    // One switch per entry, none cancelled: two zones in quick succession both switch.
    const engine::Time& t = time();
    _pending.push_back(
        Pending{engine::Ref<Character>(racer), _switchAction, t.time + _switchDelay, t.frameCount});
    // Before the entry's frame ends it is never due, so the next pass is soon enough.
    WakeHooks(engine::kHookUpdate);
}

void CharacterAutoSwitch::OnUpdate() {
    if (!_pending.empty()) {
        SwitchThoseDue();
    }
    if (_pending.empty()) {
        RestHooks(engine::kHookUpdate);
    }
}

void CharacterAutoSwitch::SwitchThoseDue() {
    const engine::Time& t = time();
    // In entry order; a switch may reach into other zones, so the list is walked by index.
    for (size_t i = 0; i < _pending.size();) {
        const Pending& p = _pending[i];
        if (t.frameCount <= p.enteredFrame || t.time < p.due) {
            ++i;
            continue;
        }
        const engine::Ref<Character> racer = p.racer;
        const CharacterAction action = p.action;
        _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
        if (racer) {
            racer->SetAction(action);
        }
    }
}

}  // namespace game
