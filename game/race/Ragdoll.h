#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
class TypeBuilder;
}  // namespace engine

namespace game {

// The physics bones below it (each a rigid body with its collider on the same object) lie still
// and switched off until EnableRagdoll throws the body about. Every bone but the first hangs
// by a Joint at its own origin from the bone above it in the hierarchy, or from the first bone
// when none is above it, unless it carries a Joint of its own already: thrown, the bones
// tumble together as one body.
class Ragdoll : public engine::Component {
public:
    struct Bone {
        engine::Ref<engine::Rigidbody> rigidbody;
        engine::Ref<engine::Collider> collider;
    };

    // The spin the first bone is given, in radians per second, before the clamp below.
    static constexpr float kSpin = 3600.0F;
    // Bullet would tunnel and blow the joints apart at the full spin on bones this small.
    static constexpr float kMaxSpin = 50.0F;

    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;

    // The first bone spins about normalise(direction); every bone is then switched on and
    // pushed by direction * strength (a change of velocity). No bones: nothing.
    void EnableRagdoll(const engine::Vec3& direction, float strength);

    const std::vector<Bone>& bones() const { return _bones; }

private:
    static void SetActive(Bone& bone, bool active);
    void ConnectBones();
    // The bone that bone i hangs from.
    engine::Rigidbody* ParentBoneOf(size_t i) const;

    std::vector<Bone> _bones;
};

}  // namespace game
