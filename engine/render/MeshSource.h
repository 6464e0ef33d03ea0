#pragma once

#include <cstdint>
#include <optional>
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

// How far a coarser form's faces may stray from the curve they cut: half a shadow texel over
// the default shadow box (1024 texels over 60 units), whose filter spreads every shadow's
// outline over two texels.
constexpr float kCoarseFormTolerance = 0.03F;

// The primitive cut into as few pieces as its shadow, or a far camera, needs: every curve
// within kCoarseFormTolerance, a flat plane one quad. None where that is the primitive itself.
std::optional<Mesh> BuildCoarseForm(const MeshSource& source);

}  // namespace engine
