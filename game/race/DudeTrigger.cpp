/*
 * Turns the spectators towards the first racer to enter and spreads their cheers over about a
 * second. OnTriggerEnter draws a wait for each dude into _cheerIn and counts it in _waiting;
 * OnUpdate runs the waits down and calls Cheer as each one ends. _isFired shuts out later racers,
 * and once _waiting is back at 0 the updates return at once.
 */
#include "game/race/DudeTrigger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/Character.h"
#include "game/race/DudeView.h"

namespace game {

namespace {

// The racer is the collider's object or the object of the body the collider moves with.
Character* RacerOf(engine::Collider& other) {
    if (auto* character = other.gameObject().GetComponent<Character>()) {
        return character;
    }
    if (auto* body = other.gameObject().GetComponentInParent<engine::Rigidbody>()) {
        return body->gameObject().GetComponent<Character>();
    }
    return nullptr;
}

void FaceHorizontally(engine::Transform& dude, const engine::Vec3& target) {
    engine::Vec3 forward = target - dude.position();
    // Height is dropped so that the dude turns about the vertical only and does not tilt.
    forward.y = 0.0F;
    // With the target straight above or below, no direction is left. atan2(0, 0) would turn the
    // dude to +z, so it keeps its rotation instead.
    if (glm::length(forward) < 1e-5F) {
        return;
    }
    // Turning +z (an object's forward) by the yaw atan2(x, z) about up points it along forward.
    dude.SetRotation(glm::angleAxis(std::atan2(forward.x, forward.z), engine::kUp));
}

}  // namespace

void DudeTrigger::Describe(engine::TypeBuilder& t) {
    t.Field("_dudes", &DudeTrigger::_dudes).Field("_seed", &DudeTrigger::_seed);
}

void DudeTrigger::OnCreate() {
    _random.InitState(_seed);
    _cheerIn.assign(_dudes.size(), -1.0F);
}

void DudeTrigger::OnUpdate() {
    if (_waiting == 0) {
        return;
    }
    const float dt = time().deltaTime;
    for (size_t i = 0; i < _cheerIn.size(); ++i) {
        if (_cheerIn[i] < 0.0F) {
            continue;
        }
        // A wait of 0.05 s with frames of 0.02 s goes to 0.03, 0.01 and -0.01, so the cheer comes
        // in the third update.
        _cheerIn[i] -= dt;
        if (_cheerIn[i] <= 0.0F) {
            _cheerIn[i] = -1.0F;
            // Counted down even if the dude's reference is now empty, or _waiting would never get
            // back to 0.
            --_waiting;
            if (DudeView* dude = _dudes[i].get()) {
                dude->Cheer();
            }
        }
    }
}

void DudeTrigger::OnTriggerEnter(engine::Collider& other) {
    if (_isFired) {
        return;
    }
    const Character* racer = RacerOf(other);
    // Anything but a racer leaves the trigger ready to fire.
    if (racer == nullptr) {
        return;
    }
    _cheerIn.resize(_dudes.size(), -1.0F);
    const engine::Vec3 target = racer->transform().position();
    for (size_t i = 0; i < _dudes.size(); ++i) {
        if (DudeView* dude = _dudes[i].get()) {
            FaceHorizontally(dude->transform(), target);
            // Never exactly 0: a dude waiting 0 seconds cheers in the next update.
            _cheerIn[i] = std::max(_random.Range(0.0F, 1.0F), 1e-6F);
            ++_waiting;
        }
    }
    _isFired = true;
}

}  // namespace game
