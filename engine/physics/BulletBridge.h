#pragma once

// The physics sources' shared view of Bullet: conversions and the records that tie components
// to Bullet objects. Not for use outside engine/physics (it pulls in Bullet's headers).

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformWatch.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Collider;
class Joint;
class PhysicsServer;
class Rigidbody;

namespace physics_detail {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
            static_cast<float>(q.z())};
}
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}

// What a Bullet collision object's user pointer names: one collider, or a rigid body whose
// compound shape holds several.
struct ProxyOwner {
    bool isBody = false;
    size_t slot = 0;  // place in the server's list of records
};

struct BodyRecord;

struct ColliderRecord : ProxyOwner {
    Collider* collider = nullptr;
    PhysicsServer* server = nullptr;
    BodyRecord* body = nullptr;  // none: static
    ShapeDesc desc;
    bool trigger = false;
    ShapePose pose;  // the object's pose the shape was last placed from
    // Raised when the object or an ancestor has moved since pose was read: most colliders of
    // a level never move, and are then passed over without reading the pose again.
    TransformWatch watch;
    WorldShape world;  // where the shape is in the simulation now
    Bounds bounds;     // BoundsOf(world), kept with it for the queries and the trigger pass
    std::unique_ptr<btConvexShape> shape;
    float boxRounding = 0.0F;  // a box's collision margin, read from shape
    // Static solid colliders have an object of their own; the solid colliders of a body are
    // children of its compound shape. Triggers stay out of Bullet's world: no pair Bullet
    // resolves has a trigger in it, the server works their overlaps out itself.
    std::unique_ptr<btCollisionObject> object;
    btTransform localToBody = btTransform::getIdentity();
    // A body member's world basis when its rotation and box were last worked out.
    btMatrix3x3 placedBasis = btMatrix3x3::getIdentity();
    bool placedBasisKnown = false;
    int childIndex = -1;
    btDbvtNode* leaf = nullptr;  // a static collider's place in the server's StaticTree
    int treeLayer = 0;           // the tree it is filed under there (layer, solid or trigger)
    // On the server's list of records to look at in its next sync: moved or changed since.
    bool queued = false;
    std::vector<ColliderRecord*>* syncQueue = nullptr;
};

// Puts the record on its server's list for the next sync (once).
void QueueSync(ColliderRecord& rec);

struct BodyRecord : ProxyOwner {
    BodyRecord() { isBody = true; }

    Rigidbody* rigidbody = nullptr;
    PhysicsServer* server = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderRecord*> solids;    // compound child i is solids[i]
    std::vector<ColliderRecord*> triggers;  // follow the body
    // The box around every member's shape where it is now; none without members.
    Bounds bounds;
    bool hasBounds = false;
    uint32_t memberLayers = 0;  // the layers of the members, as of the last sync
    // The settings the Bullet body was built with.
    float mass = 0.0F;
    bool kinematic = false;
    bool gravity = true;
    uint32_t constraints = 0;
    // The transform's pose as the body last wrote or read it: a difference means the game
    // moved the transform by hand.
    Vec3 lastPosition{0.0F};
    Quat lastRotation{1.0F, 0.0F, 0.0F, 0.0F};
    bool movedPosition = false;  // a kinematic body's move applied in this step
    bool movedRotation = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0.0F};
    Quat moveRotation{1.0F, 0.0F, 0.0F, 0.0F};
};

// A joint and, while both its bodies are in the simulation, the Bullet constraint made for it.
struct JointRecord {
    Joint* joint = nullptr;
    PhysicsServer* server = nullptr;
    std::unique_ptr<btPoint2PointConstraint> constraint;
    BodyRecord* a = nullptr;  // the bodies the constraint holds; none while it is not made
    BodyRecord* b = nullptr;
};

inline ProxyOwner* OwnerOf(const btCollisionObject* object) {
    return object == nullptr ? nullptr : static_cast<ProxyOwner*>(object->getUserPointer());
}

std::unique_ptr<btConvexShape> MakeBulletShape(const WorldShape& shape);
// Builds the record's Bullet shape from its world shape, and takes the box rounding from it.
void BuildShape(ColliderRecord& rec);
// The world shape moved to a new Bullet transform, dimensions kept.
void PlaceWorldShape(WorldShape& shape, const btTransform& transform);
btTransform TransformOf(const WorldShape& shape);

}  // namespace physics_detail
}  // namespace engine
