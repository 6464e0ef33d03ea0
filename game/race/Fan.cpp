/*
 * Keeps a list of the racers inside a trigger zone and raises those that are flying at each
 * physics step. Enter and exit events add and remove entries, and OnFixedUpdate walks the list
 * only when it is not empty.
 */
#include "game/race/Fan.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/Character.h"

namespace game {

void Fan::Describe(engine::TypeBuilder& t) {
    t.Field("_fanPower", &Fan::_fanPower);
}

void Fan::OnCreate() {
    // Room for both racers of a race, so that crossing allocates nothing mid-race.
    _objectsInZone.reserve(2);
}

void Fan::OnTriggerEnter(engine::Collider& other) {
    if (Character* racer = other.gameObject().GetComponent<Character>()) {
        _objectsInZone.emplace_back(racer);
    }
}

void Fan::OnTriggerExit(engine::Collider& other) {
    Character* racer = other.gameObject().GetComponent<Character>();
    if (racer == nullptr) {
        return;
    }
    // Removes a single entry, the first match: a racer with two colliders inside has two entries
    // and stays listed until both have left.
    const auto it = std::find_if(_objectsInZone.begin(), _objectsInZone.end(),
                                 [racer](const engine::Ref<Character>& r) { return r == racer; });
    if (it != _objectsInZone.end()) {
        _objectsInZone.erase(it);
    }
}

void Fan::OnFixedUpdate() {
    if (!_objectsInZone.empty()) {
        LiftThoseInZone();
    }
}

void Fan::LiftThoseInZone() {
    // With a power of 5 and a step of 0.02 s, the lift is 0.1 per step.
    const float lift = _fanPower * time().fixedDeltaTime;
    for (const engine::Ref<Character>& racer : _objectsInZone) {
        // The action is asked at every step, not on entry, so a racer that starts to fly inside
        // the zone is lifted from then on, and one that stops flying is not.
        if (!racer || racer->GetAction() != CharacterAction::Flying) {
            continue;
        }
        // A change of position, not of velocity: the glide keeps its own speed.
        const engine::Vec3 up{0.0F, lift, 0.0F};
        if (auto* body = racer->GetComponent<engine::Rigidbody>(); body != nullptr) {
            body->SetPosition(body->position() + up);
        } else {
            racer->transform().Translate(up);
        }
    }
}

}  // namespace game
