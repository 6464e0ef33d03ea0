#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Meshes built on the CPU, centred on the origin unless said otherwise. Segment counts below
// the smallest that still gives a closed shape are raised to it.
namespace primitives {

Mesh Box(const Vec3& size);
// A box whose edges and corners are quarter circles of radius (clamped to half the smallest
// side), segments steps per quarter.
Mesh RoundedBox(const Vec3& size, float radius, int segments);
Mesh Sphere(float radius, int segments);
// Along y; height is the whole length, caps included (at least two radii).
Mesh Capsule(float radius, float height, int segments);
// Along y, with flat caps.
Mesh Cylinder(float radius, float height, int segments);
// In the x-z plane facing +y, size.x by size.z, cut into segments by segments squares: water
// surfaces need the inner vertices to move.
Mesh Plane(const Vec3& size, int segments);
// A wedge inside the box of size: its floor at -y, a slope rising from the -z edge to the
// top of the +z face.
Mesh Ramp(const Vec3& size);

}  // namespace primitives
}  // namespace engine
