#include "game/race/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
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
            continue;
        }
        Bone& bone = _bones.emplace_back(Bone{body, collider});
        SetActive(bone, false);
    }
}

void Ragdoll::SetActive(Bone& bone, bool active) {
    if (engine::Rigidbody* body = bone.rigidbody.get()) {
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
        if (length > 0.0F) {
            engine::Vec3 spin = body->angularVelocity() + direction / length * kSpin;
            if (glm::length(spin) > kMaxSpin) {
                spin = glm::normalize(spin) * kMaxSpin;
            }
            body->SetAngularVelocity(spin);
        }
    }
    for (Bone& bone : _bones) {
        SetActive(bone, true);
        if (engine::Rigidbody* body = bone.rigidbody.get()) {
            body->AddForce(direction * strength, engine::ForceMode::VelocityChange);
        }
    }
}

}  // namespace game
