#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Bounds.h"

namespace engine {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

// What a collider component asks for, in its object's local space (before scale).
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0.0F};
    Vec3 size{1.0F};      // box
    float radius = 0.5F;  // sphere, capsule
    float height = 2.0F;  // capsule: the whole length, caps included
    int direction = 1;    // capsule: 0 x, 1 y, 2 z
    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

// Where an object sits in the world, as far as its colliders are concerned.
struct ShapePose {
    Vec3 position{0.0F};
    Quat rotation{1.0F, 0.0F, 0.0F, 0.0F};
    Vec3 scale{1.0F};
    friend bool operator==(const ShapePose&, const ShapePose&) = default;
};

// A collider's shape placed in the world: scale is folded into the dimensions, so the shape
// is a rigid box, sphere or capsule around origin with the given rotation.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 origin{0.0F};
    Quat rotation{1.0F, 0.0F, 0.0F, 0.0F};
    Vec3 halfExtents{0.5F};    // box
    float radius = 0.5F;       // sphere, capsule
    float halfSegment = 0.0F;  // capsule: half the distance between the cap centres
    int axis = 1;              // capsule
};

// The object's world pose, scale included.
ShapePose PoseOf(const Transform& transform);
// A child's pose in the unscaled frame of an ancestor (the ancestor's own scale applied).
ShapePose PoseRelativeTo(const Transform& child, const Transform& ancestor);

WorldShape MakeWorldShape(const ShapeDesc& desc, const ShapePose& pose);
// The point of the shape nearest to point; point itself when it lies inside.
Vec3 ClosestPointOn(const WorldShape& shape, const Vec3& point);
bool ShapeContains(const WorldShape& shape, const Vec3& point);
Bounds BoundsOf(const WorldShape& shape);

}  // namespace engine
