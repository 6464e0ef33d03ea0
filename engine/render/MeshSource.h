#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/HumanFigure.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class MeshShape : uint8_t {
    None,
    Box,
    RoundedBox,
    Sphere,
    Capsule,
    Cylinder,
    Plane,
    Ramp,
    HumanPart,
    File,
};

// What a mesh is made from: a primitive and the parameters it reads, or a mesh file under the
// resources root. Equal sources give the same mesh, so the library builds each one once.
struct MeshSource {
    MeshShape shape = MeshShape::None;
    Vec3 size{1.0F};      // Box, RoundedBox, Plane (x and z), Ramp
    float radius = 0.5F;  // RoundedBox (its edges), Sphere, Capsule, Cylinder
    float height = 2.0F;  // Capsule, Cylinder
    int segments = 12;    // RoundedBox (per edge), Sphere, Capsule, Cylinder, Plane
    HumanPart part = HumanPart::Torso;
    std::string path;  // File: resource path without extension (".mesh")

    bool operator==(const MeshSource&) const = default;

    // The library's key: the shape and only the parameters it reads.
    std::string Key() const;
};

// The primitive source describes; an empty mesh for None and File.
Mesh BuildPrimitive(const MeshSource& source);

}  // namespace engine
