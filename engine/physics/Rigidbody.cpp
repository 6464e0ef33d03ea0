/*
 * Gives game code one interface to a rigid body whether or not it is in the simulation. While
 * _record is set, reads and writes go to the Bullet body behind it; without one, velocities are
 * held in the component and poses in the transform. Enabling asks the world's physics server for
 * registration, and disabling or destruction withdraws it through the server kept in the record.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec;

Rigidbody::~Rigidbody() {
    if (_record != nullptr) {
        _record->server->UnregisterBody(*this, false);
    }
}

void Rigidbody::Describe(TypeBuilder& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("constraints", &Rigidbody::constraints);
}

void Rigidbody::OnEnable() {
    // In a world without a physics server the body simply stays unregistered, and the methods
    // below take their branches without a record.
    if (auto* server = world().GetServer<PhysicsServer>()) {
        server->RegisterBody(*this);
    }
}

void Rigidbody::OnDisable() {
    if (_record != nullptr) {
        // Nothing is told about exits while the whole world goes away.
        _record->server->UnregisterBody(*this, !world().tearingDown());
    }
}

// Joins both ways of freezing rotation: freezeRotation adds its bits to constraints, so clearing
// it does not release axes that constraints itself freezes.
uint32_t Rigidbody::effectiveConstraints() const {
    return static_cast<uint32_t>(constraints) | (freezeRotation ? kFreezeRotation : 0U);
}

Vec3 Rigidbody::velocity() const {
    return _record != nullptr ? ToVec(_record->body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (_record == nullptr) {
        _velocity = v;
        return;
    }
    btRigidBody& body = *_record->body;
    // Bullet stores a set velocity as given, so the linear factor is applied here; a factor of 0
    // on an axis keeps that axis still.
    body.setLinearVelocity(ToBt(v) * body.getLinearFactor());
    // A sleeping body is not advanced by Bullet, so without waking it the new velocity would have
    // no effect.
    body.activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return _record != nullptr ? ToVec(_record->body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& v) {
    if (_record == nullptr) {
        _angularVelocity = v;
        return;
    }
    btRigidBody& body = *_record->body;
    body.setAngularVelocity(ToBt(v) * body.getAngularFactor());
    body.activate(true);
}

// Reads the simulation's pose, which can differ from a transform moved since the last sync.
Vec3 Rigidbody::position() const {
    return _record != nullptr ? ToVec(_record->body->getWorldTransform().getOrigin())
                              : transform().position();
}

Quat Rigidbody::rotation() const {
    return _record != nullptr ? ToQuat(_record->body->getWorldTransform().getRotation())
                              : transform().rotation();
}

void Rigidbody::SetPosition(const Vec3& p) {
    if (_record == nullptr) {
        transform().SetPosition(p);
        return;
    }
    // A teleport takes a whole pose, so the body's current rotation is passed along unchanged.
    _record->server->TeleportBody(*_record, p, rotation());
}

void Rigidbody::SetRotation(const Quat& q) {
    if (_record == nullptr) {
        transform().SetRotation(q);
        return;
    }
    _record->server->TeleportBody(*_record, position(), q);
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (_record == nullptr) {
        transform().SetPosition(p);
        return;
    }
    // Only notes the target: position() keeps its old value for now, and a second call before the
    // target is used replaces the first.
    _record->hasMovePosition = true;
    _record->movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (_record == nullptr) {
        transform().SetRotation(q);
        return;
    }
    _record->hasMoveRotation = true;
    _record->moveRotation = q;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (_record == nullptr || _record->kinematic) {
        return;
    }
    btRigidBody& body = *_record->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass, so multiplying first cancels it: with mass 2, an
            // acceleration of 3 becomes a force of 6.
            body.applyCentralForce(ToBt(force) * _record->mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Forces and impulses get the linear factor inside Bullet, but a velocity set directly
            // does not, hence the explicit multiplication.
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
            break;
    }
    body.activate(true);
}

}  // namespace engine
