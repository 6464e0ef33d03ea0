/*
 * Registers the joint with the physics server while it is enabled; the server sets _record on
 * registering and clears it on removal or its own destruction, so null means nothing to undo.
 */
#include "engine/physics/Joint.h"

#include "engine/core/World.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

Joint::~Joint() {
    if (_record != nullptr) {
        _record->server->UnregisterJoint(*this);
    }
}

void Joint::Describe(TypeBuilder& t) {
    t.Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("enableCollision", &Joint::enableCollision);
}

void Joint::OnEnable() {
    if (auto* server = world().GetServer<PhysicsServer>()) {
        server->RegisterJoint(*this);
    }
}

void Joint::OnDisable() {
    if (_record != nullptr) {
        _record->server->UnregisterJoint(*this);
    }
}

bool Joint::connected() const {
    // A registered joint has no constraint until a sync finds both bodies registered, and loses it
    // when either leaves.
    return _record != nullptr && _record->constraint != nullptr;
}

}  // namespace engine
