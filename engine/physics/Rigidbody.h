#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsServer;
class TypeBuilder;

namespace physics_detail {
struct BodyRecord;
}

// Axes a rigid body may not move along or turn about (bit values as templates write them).
enum RigidbodyConstraints : uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

// How AddForce reads its vector: a force (mass-scaled, over the next step), an acceleration
// (over the next step), an impulse (mass-scaled, at once) or a change of velocity (at once).
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

// Puts the object and its colliders under the physics simulation. A dynamic body writes its
// pose back to the transform after every fixed step; moving the transform by hand teleports
// it. A kinematic body follows its transform (or MovePosition) and pushes dynamic bodies.
// A disabled Rigidbody is as if absent: its colliders are static. The settings below are read
// at every physics sync.
class Rigidbody : public Component {
public:
    float mass = 1.0F;
    float drag = 0.0F;  // velocity lost per second, as a fraction
    float angularDrag = 0.05F;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;  // the same as kFreezeRotation in constraints
    RigidbodyConstraints constraints = kConstraintsNone;

    Rigidbody() = default;
    ~Rigidbody() override;

    static void Describe(TypeBuilder& t);

    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vec3& velocity);

    // The body's pose in the simulation (the transform's when it is not simulated).
    Vec3 position() const;
    Quat rotation() const;
    // Teleports the body and its transform at once.
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    // Moves the body to the pose at the next fixed step: a kinematic body sweeps there and
    // pushes what is in the way; a dynamic one is placed there, keeping its velocity.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    // The constraints in effect, freezeRotation included.
    uint32_t effectiveConstraints() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsServer;
    physics_detail::BodyRecord* _record = nullptr;
    // What the body starts with when it joins the simulation.
    Vec3 _velocity{0.0F};
    Vec3 _angularVelocity{0.0F};
};

}  // namespace engine
