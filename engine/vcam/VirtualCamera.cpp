/*
 * Works out a camera pose from optional follow and look-at targets. Enabling enters the camera in
 * the world's registry, through which a brain finds it and calls UpdateState. Each update starts
 * from the camera's own transform and writes the result back there as well as into the state the
 * brain reads, so damping builds on the previous step.
 */
#include "engine/vcam/VirtualCamera.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/vcam/VcamRegistry.h"

namespace engine {

void VirtualCamera::Describe(TypeBuilder& t) {
    t.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("followDamping", &VirtualCamera::followDamping)
        .Field("lookAtDamping", &VirtualCamera::lookAtDamping)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("orthographicSize", &VirtualCamera::orthographicSize)
        .Field("overrideBlend", &VirtualCamera::overrideBlend)
        .Field("blendTime", &VirtualCamera::blendTime)
        .Field("blendEase", &VirtualCamera::blendEase);
}

// Keeps the target's GameObject rather than the Transform itself; null clears the target.
void VirtualCamera::SetFollow(Transform* target) {
    follow = target != nullptr ? Ref<GameObject>(target->gameObject()) : Ref<GameObject>();
}

void VirtualCamera::SetLookAt(Transform* target) {
    lookAt = target != nullptr ? Ref<GameObject>(target->gameObject()) : Ref<GameObject>();
}

void VirtualCamera::UpdateState(float dt) {
    Transform& own = transform();
    Vec3 position = own.position();
    Quat rotation = own.rotation();
    if (GameObject* target = follow.get()) {
        const Vec3 desired = target->transform().position() + followOffset;
        // With damping 0.5 and dt 0.5, a gap of 10 shrinks to about 3.7.
        position =
            _hasState ? glm::mix(position, desired, DampFraction(followDamping, dt)) : desired;
    }
    if (GameObject* target = lookAt.get()) {
        // Aims from the position just computed, so the follow step has to come first; the old
        // position would leave the aim a step behind.
        const Vec3 direction = target->transform().position() - position;
        // Standing on the target gives no direction to face. LookRotation would answer identity
        // and swing the view round, so the current rotation is kept.
        if (glm::length(direction) > 1e-6F) {
            const Quat desired = LookRotation(direction);
            rotation =
                _hasState
                    ? glm::normalize(glm::slerp(rotation, desired, DampFraction(lookAtDamping, dt)))
                    : desired;
        }
    }
    own.SetPosition(position);
    own.SetRotation(rotation);
    _state = {position, rotation, fieldOfView, orthographicSize};
    _hasState = true;
}

void VirtualCamera::OnEnable() {
    _hasState = false;
    // Add puts the camera at the end of the list, which is what lets the latest enabled win among
    // equal priorities in the brain's PickLive.
    VcamRegistry::Add(VcamRegistry::Of(world()).cameras, this);
}

void VirtualCamera::OnDisable() {
    VcamRegistry::Remove(VcamRegistry::Of(world()).cameras, this);
}

void VirtualCamera::OnDestroy() {
    // Remove does nothing for a camera that is no longer listed, so this may follow OnDisable.
    VcamRegistry::Remove(VcamRegistry::Of(world()).cameras, this);
}

}  // namespace engine
