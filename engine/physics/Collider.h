#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsServer;
class Rigidbody;
class TypeBuilder;

namespace physics_detail {
struct ColliderRecord;
class TriggerTracker;
}  // namespace physics_detail

// A solid or trigger volume. Without a Rigidbody on its object or a parent it is static, and
// follows its transform when that moves. Colliders on a rigid body's object and its children
// form one compound body. A collider takes part in physics while it is enabled and its object
// is active. Its fields are set through their setters, which tell the physics: a change at run
// time takes effect at the next fixed step (or PhysicsServer::SyncTransforms), and a collider
// nobody changes or moves costs the physics sync nothing.
class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    static void Describe(TypeBuilder& t);

    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    const Vec3& center() const { return _center; }  // in the object's local space
    void SetCenter(const Vec3& center);

    // The rigid body this collider moves with (on its object or a parent), or none.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape, from the object's current transform.
    Bounds bounds() const;
    // The point of the collider nearest to position; position itself when it is inside.
    Vec3 ClosestPoint(const Vec3& position) const;

    // The shape this collider asks for, in its object's local space.
    virtual ShapeDesc shapeDesc() const = 0;
    // Whether shapeDesc() would give desc, told without building one: the physics sync asks
    // it of a collider that was changed or moved.
    virtual bool HasShape(const ShapeDesc& desc) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    // A field written by its address (the developer overlay's inspector) bypasses the setters.
    void OnFieldsEdited() override { ShapeChanged(); }

protected:
    // Tells the physics that a field of the shape changed, so its next sync reads them again.
    void ShapeChanged();

private:
    friend class PhysicsServer;
    friend class Rigidbody;
    friend class physics_detail::TriggerTracker;
    physics_detail::ColliderRecord* _record = nullptr;
    bool _isTrigger = false;
    Vec3 _center{0.0F};
};

}  // namespace engine
