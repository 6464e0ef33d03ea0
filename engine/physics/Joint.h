#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Rigidbody;
class TypeBuilder;

namespace physics_detail {
struct JointRecord;
}

// Holds its object's rigid body and connectedBody together at one point, about which either
// may turn freely (a ball and socket). The point is anchor, in the object's local space, where
// it lies when the joint joins the simulation: each body keeps it where it was on itself.
//
// The joint joins the simulation at the physics sync after it and both its bodies are enabled,
// and stays while they all are: a body that leaves (disabled, destroyed) takes the joint out
// with it, and when it comes back the joint is made anew from the poses of that moment.
// connectedBody and anchor are read when the joint is made; to change them on a joint in the
// simulation, disable and enable it. The two bodies do not collide with each other unless
// enableCollision is set, so bones that overlap at a joint do not push each other apart.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0.0F};
    bool enableCollision = false;

    Joint() = default;
    ~Joint() override;

    static void Describe(TypeBuilder& t);

    void OnEnable() override;
    void OnDisable() override;

    // Whether the joint holds its bodies together now (as of the last physics sync).
    bool connected() const;

private:
    friend class PhysicsServer;
    physics_detail::JointRecord* _record = nullptr;
};

}  // namespace engine
