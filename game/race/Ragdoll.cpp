/*
 * On creation this gathers the bodies below it, freezes them and joins them into one tree.
 * EnableRagdoll later unfreezes them, spins the first and pushes them all. The order of _bones
 * matters: its first entry is the root that takes the spin and catches bones with no parent bone.
 */
#include "game/race/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void Ragdoll::Describe(engine::TypeBuilder& /*t*/) {}

void Ragdoll::OnCreate() {
    std::vector<engine::Rigidbody*> bodies;
    gameObject().GetComponentsInChildren(bodies, true);
    _bones.clear();
    for (engine::Rigidbody* body : bodies) {
        auto* collider = body->gameObject().GetComponent<engine::Collider>();
        if (collider == nullptr) {
            // A body without a collider is no bone: it is neither frozen here nor thrown later.
            continue;
        }
        Bone& bone = _bones.emplace_back(Bone{body, collider});
        SetActive(bone, false);
    }
    // Runs after the loop because ParentBoneOf searches the finished list.
    ConnectBones();
}

void Ragdoll::ConnectBones() {
    // Starts at 1, since the root hangs from nothing.
    for (size_t i = 1; i < _bones.size(); ++i) {
        engine::Rigidbody* body = _bones[i].rigidbody.get();
        if (body == nullptr || body->gameObject().GetComponent<engine::Joint>() != nullptr) {
            continue;
        }
        engine::Rigidbody* parent = ParentBoneOf(i);
        if (parent == nullptr) {
            continue;
        }
        // Made at the next physics sync, where the bones lie then: still, at rest.
        body->gameObject().AddComponent<engine::Joint>().connectedBody = parent;
    }
}

engine::Rigidbody* Ragdoll::ParentBoneOf(size_t i) const {
    const engine::GameObject* self = &gameObject();
    // Walks up from the nearest parent, passing over objects that are no bones: a hand under a
    // plain holder under a forearm hangs from the forearm.
    for (engine::GameObject* o = _bones[i].rigidbody->gameObject().parent();
         o != nullptr && o != self; o = o->parent()) {
        for (const Bone& bone : _bones) {
            if (bone.rigidbody && &bone.rigidbody->gameObject() == o) {
                return bone.rigidbody.get();
            }
        }
    }
    return _bones.front().rigidbody.get();
}

void Ragdoll::SetActive(Bone& bone, bool active) {
    if (engine::Rigidbody* body = bone.rigidbody.get()) {
        // Frozen means kinematic with the collider off; the two are switched together.
        body->isKinematic = !active;
    }
    if (engine::Collider* collider = bone.collider.get()) {
        collider->SetEnabled(active);
    }
}

void Ragdoll::EnableRagdoll(const engine::Vec3& direction, float strength) {
    if (_bones.empty()) {
        return;
    }
    Bone& first = _bones.front();
    SetActive(first, true);
    if (engine::Rigidbody* body = first.rigidbody.get()) {
        const float length = glm::length(direction);
        // A zero direction can't be normalised, so the spin is skipped; the bones are still
        // switched on below.
        if (length > 0.0F) {
            engine::Vec3 spin = body->angularVelocity() + direction / length * kSpin;
            // The limit applies to the sum with any spin already there. From rest, direction (0,
            // 0, 2) gives (0, 0, 3600), cut to (0, 0, 50).
            if (glm::length(spin) > kMaxSpin) {
                spin = glm::normalize(spin) * kMaxSpin;
            }
            body->SetAngularVelocity(spin);
        }
    }
    for (Bone& bone : _bones) {
        SetActive(bone, true);
        if (engine::Rigidbody* body = bone.rigidbody.get()) {
            // The direction's length counts here: (0, 0, 2) at strength 3 adds 6 units per second
            // to each bone, whatever its mass.
            body->AddForce(direction * strength, engine::ForceMode::VelocityChange);
        }
    }
}

}  // namespace game
