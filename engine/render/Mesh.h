#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in a mesh's own space.
struct MeshBounds {
    Vec3 min{0.0F};
    Vec3 max{0.0F};

    Vec3 center() const { return (min + max) * 0.5F; }
    Vec3 size() const { return max - min; }
};

// Triangles on the CPU: one normal per position, three indices per triangle. Meshes are built
// once by the mesh library and shared by every filter that names the same source.
struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;
    // One per position where the mesh carries its own colours (merged scenery); none: the
    // material's colour is the whole mesh's.
    std::vector<Color> colors;
    MeshBounds bounds;
    // A closed surface whose triangles all wind the one way front faces do: drawn opaque, the
    // faces turned away from the camera lie behind its others and need not be drawn.
    bool closed = false;
    // The same solid cut into fewer triangles, within kCoarseFormTolerance of it: drawn in its
    // place into the shadow map, whose texels are coarser still, and by a camera that sees it
    // too far off for the difference to cover a pixel. None: the mesh itself. Owned by the mesh
    // library.
    const Mesh* coarseForm = nullptr;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }

    // Appends a vertex and returns its index.
    uint32_t AddVertex(const Vec3& position, const Vec3& normal);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Sets bounds to enclose every position (all zero for an empty mesh).
    void ComputeBounds();
};

}  // namespace engine
