#pragma once

namespace engine {

class TypeRegistry;

// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and the
// RigidbodyConstraints names for templates.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
