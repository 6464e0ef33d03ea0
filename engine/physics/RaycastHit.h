#pragma once

#include <cstdint>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;

// Whether a query sees trigger colliders: as the server's queriesHitTriggers says, never, or
// always.
enum class QueryTriggerInteraction : uint8_t { UseGlobal, Ignore, Collide };

// Every layer but "Ignore Raycast": what a query tests when the caller names no mask.
inline constexpr LayerMask kDefaultRaycastLayers{~(1U << 2)};

// Rays longer than this are cut to it: the collision code works in single precision, and a
// ray across a whole level never needs more.
inline constexpr float kMaxRayDistance = 10000.0F;

// A ray as a query takes it: direction need not be unit length.
struct Ray {
    Vec3 origin{0.0F};
    Vec3 direction{0.0F, 0.0F, 1.0F};
    float maxDistance = 0.0F;
};

struct RaycastHit {
    Vec3 point{0.0F};
    Vec3 normal{0.0F};
    float distance = 0.0F;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
};

}  // namespace engine
