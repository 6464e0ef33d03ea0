#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

// Exact tests on placed shapes, in closed form: what the queries and the trigger pass ask of
// spheres and capsules against boxes, spheres and capsules, without a general convex solver.

// Where a ray from origin along the unit vector direction first enters the shape, no further
// than maxDistance: the distance and the outward surface normal there. A ray that starts
// inside the shape (or on its surface) enters nothing.
bool RayEntersShape(const WorldShape& shape, const Vec3& origin, const Vec3& direction,
                    float maxDistance, float& distance, Vec3& normal);

// Whether a sphere or capsule (round) shares interior points with another shape; shapes that
// only touch do not overlap. A box is taken as the simulation collides with it: shrunk by
// boxRounding (its Bullet shape's collision margin) and swept by a ball of that radius, so its
// edges and corners are rounded. Two boxes are not a case for this function.
bool RoundOverlaps(const WorldShape& round, const WorldShape& other, float boxRounding);

// The squared distance between the segment from a to b and the box (half extents
// halfExtents, centred on the origin, axis-aligned); zero when they meet.
float SegmentBoxDistanceSquared(const Vec3& a, const Vec3& b, const Vec3& halfExtents);

}  // namespace engine
