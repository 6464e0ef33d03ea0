/*
 * Keeps a proxy object trailing a target in position and rotation. CreateTarget() makes the
 * object, SetTarget() stores the target and turns following on, and OnFixedUpdate() then takes one
 * bounded step per physics tick. The step is skipped with no live target, before the first
 * SetTarget(), or in a world that showed no presentation at creation.
 */
#include "game/camera/CameraTargetFollower.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Presentation.h"
#include "engine/vcam/CameraPose.h"

namespace game {

namespace {

engine::Vec3 MoveTowards(const engine::Vec3& from, const engine::Vec3& to, float maxDistance) {
    const engine::Vec3 gap = to - from;
    const float distance = glm::length(gap);
    // Landing on the goal once it is within reach stops overshoot, and the second test keeps a
    // near-zero length out of the division below.
    if (distance <= maxDistance || distance < 1e-6F) {
        return to;
    }
    return from + gap / distance * maxDistance;
}

// A straight interpolation of the components, renormalised, the short way round.
engine::Quat LerpRotation(const engine::Quat& from, engine::Quat to, float t) {
    t = std::clamp(t, 0.0F, 1.0F);
    // A quaternion and its negative are the same rotation; flipping the sign on a negative dot
    // product makes the blend take the shorter arc.
    if (glm::dot(from, to) < 0.0F) {
        to = -to;
    }
    const engine::Quat mixed{from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                             from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
    return glm::normalize(mixed);
}

engine::Quat LookAlongForward(const engine::Transform& target) {
    return engine::LookRotation(target.forward());
}

}  // namespace

CameraTargetFollower& CameraTargetFollower::CreateTarget() {
    engine::World& world = engine::World::Current();
    engine::GameObject& object = world.CreateGameObject("TargetFollow");
    world.DontDestroyOnLoad(object);
    return object.AddComponent<CameraTargetFollower>();
}

void CameraTargetFollower::SetTarget(engine::Transform* target, bool instantTransition) {
    _targetTransform = target != nullptr ? engine::Ref<engine::GameObject>(target->gameObject())
                                         : engine::Ref<engine::GameObject>();
    if (instantTransition && target != nullptr) {
        transform().SetPosition(target->position());
        transform().SetRotation(LookAlongForward(*target));
    }
    _isFollow = true;
}

engine::Transform* CameraTargetFollower::GetTarget() const {
    engine::GameObject* target = _targetTransform.get();
    return target != nullptr ? &target->transform() : nullptr;
}

void CameraTargetFollower::OnCreate() {
    // Read once: a world that starts showing its presentation later does not wake this follower.
    _shown = engine::WorldShowsPresentation(world());
}

void CameraTargetFollower::OnFixedUpdate() {
    engine::Transform* target = GetTarget();
    // Only the cameras follow this point, and they rest where nothing is shown.
    if (target == nullptr || !_isFollow || !_shown) {
        return;
    }
    // With a 0.02 s step kSpeed * dt is 0.6: at most 0.6 units of movement and 60% of the way
    // round. From 1/30 s upward LerpRotation clamps the share to 1 and the turn completes in one
    // step.
    const float dt = time().fixedDeltaTime;
    transform().SetPosition(MoveTowards(transform().position(), target->position(), kSpeed * dt));
    transform().SetRotation(
        LerpRotation(transform().rotation(), LookAlongForward(*target), kSpeed * dt));
}

}  // namespace game
