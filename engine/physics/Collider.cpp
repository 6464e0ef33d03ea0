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
        _record->server->UnregisterCollider(*this, false);
    }
}

void Collider::Describe(TypeBuilder& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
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
    if (_record != nullptr) {
        return _record->body != nullptr ? _record->body->rigidbody : nullptr;
    }
    return gameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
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
    t.Field("size", &BoxCollider::size);
}

ShapeDesc BoxCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.center = center;
    d.size = size;
    return d;
}

bool BoxCollider::HasShape(const ShapeDesc& d) const {
    return d.kind == ShapeKind::Box && d.center == center && d.size == size;
}

void SphereCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("radius", &SphereCollider::radius);
}

ShapeDesc SphereCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
}

bool SphereCollider::HasShape(const ShapeDesc& d) const {
    return d.kind == ShapeKind::Sphere && d.center == center && d.radius == radius;
}

void CapsuleCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

ShapeDesc CapsuleCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.direction = direction;
    return d;
}

bool CapsuleCollider::HasShape(const ShapeDesc& d) const {
    return d.kind == ShapeKind::Capsule && d.center == center && d.radius == radius &&
           d.height == height && d.direction == direction;
}

}  // namespace engine
