/*
 * Connects collider components to the physics server and turns their fields into shape
 * descriptions. Enabling registers a collider with its world's server, if there is one; disabling
 * or destroying it unregisters it while it still has a record. Setters store the value and queue
 * that record, so the next sync can compare the fields through HasShape. Bounds and nearest-point
 * queries bypass the record and use the current fields and transform.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

Collider::~Collider() {
    if (_record != nullptr) {
        // The derived part is already destroyed here, so shapeDesc and HasShape can no longer be
        // called on it; false keeps exits from being told.
        _record->server->UnregisterCollider(*this, false);
    }
}

void Collider::Describe(TypeBuilder& t) {
    t.Field("isTrigger", &Collider::_isTrigger).Field("center", &Collider::_center);
}

void Collider::SetTrigger(bool trigger) {
    // The flag is not part of ShapeDesc, so HasShape cannot reveal this change; queueing the
    // record is what brings it to the sync.
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without a record the new value simply waits in the field. Several setters in a row queue the
    // record once.
    if (_record != nullptr) {
        physics_detail::QueueSync(*_record);
    }
}

void Collider::OnEnable() {
    if (auto* server = world().GetServer<PhysicsServer>()) {
        server->RegisterCollider(*this);
    }
}

void Collider::OnDisable() {
    if (_record != nullptr) {
        // Nothing is told about exits while the whole world goes away.
        _record->server->UnregisterCollider(*this, !world().tearingDown());
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    // While registered, the record decides, not the hierarchy; the parents are searched only
    // without one.
    if (_record != nullptr) {
        return _record->body != nullptr ? _record->body->rigidbody : nullptr;
    }
    return gameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    // Built afresh on each call, so it can be ahead of the record's bounds until the next sync.
    return BoundsOf(MakeWorldShape(shapeDesc(), PoseOf(transform())));
}

Vec3 Collider::ClosestPoint(const Vec3& position) const {
    return ClosestPointOn(MakeWorldShape(shapeDesc(), PoseOf(transform())), position);
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

void BoxCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("size", &BoxCollider::_size);
}

void BoxCollider::SetSize(const Vec3& size) {
    _size = size;
    ShapeChanged();
}

ShapeDesc BoxCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.center = center();
    d.size = _size;
    return d;
}

bool BoxCollider::HasShape(const ShapeDesc& d) const {
    // Must compare every field shapeDesc fills in, and exactly: a field left out here would change
    // without the sync noticing.
    return d.kind == ShapeKind::Box && d.center == center() && d.size == _size;
}

void SphereCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("radius", &SphereCollider::_radius);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

ShapeDesc SphereCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.center = center();
    d.radius = _radius;
    return d;
}

bool SphereCollider::HasShape(const ShapeDesc& d) const {
    return d.kind == ShapeKind::Sphere && d.center == center() && d.radius == _radius;
}

void CapsuleCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // Stored as given; MakeWorldShape clamps it to 0..2, so 5 acts as the Z axis.
    _direction = direction;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.center = center();
    d.radius = _radius;
    d.height = _height;
    d.direction = _direction;
    return d;
}

bool CapsuleCollider::HasShape(const ShapeDesc& d) const {
    return d.kind == ShapeKind::Capsule && d.center == center() && d.radius == _radius &&
           d.height == _height && d.direction == _direction;
}

}  // namespace engine
