/*
 * Resolves the described shape to a mesh owned by the render server's library, and keeps the
 * pointer together with a copy of the fields it was fetched for, so an unchanged filter skips the
 * library lookup.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/World.h"
#include "engine/render/RenderServer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

void MeshFilter::Describe(TypeBuilder& t) {
    t.Field("shape", &MeshFilter::shape)
        .Field("size", &MeshFilter::size)
        .Field("radius", &MeshFilter::radius)
        .Field("height", &MeshFilter::height)
        .Field("segments", &MeshFilter::segments)
        .Field("part", &MeshFilter::part)
        .Field("path", &MeshFilter::path);
}

// Compares even fields the shape ignores; changing one of those costs a lookup, but the library's
// key leaves it out and finds the same mesh.
bool MeshFilter::Matches(const MeshSource& s) const {
    return s.shape == shape && s.size == size && s.radius == radius && s.height == height &&
           s.segments == segments && s.part == part && s.path == path;
}

const Mesh* MeshFilter::mesh() {
    if (shape == MeshShape::None) {
        return nullptr;
    }
    if (_mesh != nullptr && Matches(_meshSource)) {
        return _mesh;
    }
    auto* render = world().GetServer<RenderServer>();
    if (render == nullptr) {
        return nullptr;
    }
    // Filled by position, so the order must follow MeshSource's members: radius and height swapped
    // would still compile.
    _meshSource = {shape, size, radius, height, segments, part, path};
    _mesh = &render->meshes().Get(_meshSource, world().GetServer<Resources>());
    return _mesh;
}

}  // namespace engine
