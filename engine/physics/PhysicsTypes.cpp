/*
 * Gives the type registry the string names under which templates refer to the physics components
 * and to the constraint flags of a rigid body.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody")
        .Register<BoxCollider>("BoxCollider")
        .Register<SphereCollider>("SphereCollider")
        .Register<CapsuleCollider>("CapsuleCollider")
        .Register<Joint>("Joint");
    // Templates spell the flags with these strings, which are separate from the C++ constants:
    // renaming a constant leaves existing templates readable, while changing a string breaks those
    // that use it.
    registry.RegisterEnum<RigidbodyConstraints>({
        {"None", kConstraintsNone},
        {"FreezePositionX", kFreezePositionX},
        {"FreezePositionY", kFreezePositionY},
        {"FreezePositionZ", kFreezePositionZ},
        {"FreezeRotationX", kFreezeRotationX},
        {"FreezeRotationY", kFreezeRotationY},
        {"FreezeRotationZ", kFreezeRotationZ},
        {"FreezePosition", kFreezePosition},
        {"FreezeRotation", kFreezeRotation},
        {"FreezeAll", kFreezeAll},
    });
}

}  // namespace engine
