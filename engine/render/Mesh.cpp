/*
 * Appends vertices and triangles to a mesh and computes its bounds, which callers must refresh
 * after changing positions.
 */
#include "engine/render/Mesh.h"

#include <glm/common.hpp>

namespace engine {

uint32_t Mesh::AddVertex(const Vec3& position, const Vec3& normal) {
    positions.push_back(position);
    normals.push_back(normal);
    return static_cast<uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::ComputeBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starts from a real vertex; starting from zero would always include the origin.
    bounds.min = bounds.max = positions.front();
    for (const Vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

}  // namespace engine
