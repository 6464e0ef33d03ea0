#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/MeshSource.h"

namespace engine {

class TypeBuilder;

// The mesh of its object, as a template names it: a primitive with its parameters or a mesh
// file. The mesh itself comes from the render server's library, built on first use and again
// only when a field changes.
class MeshFilter : public Component {
public:
    MeshShape shape = MeshShape::None;
    Vec3 size{1.0F};
    float radius = 0.5F;
    float height = 2.0F;
    int segments = 12;
    HumanPart part = HumanPart::Torso;
    std::string path;

    static void Describe(TypeBuilder& t);

    // The mesh to draw; nullptr when the world has no render server or the shape is None.
    const Mesh* mesh();

private:
    bool Matches(const MeshSource& source) const;

    const Mesh* _mesh = nullptr;
    MeshSource _meshSource;  // what _mesh was built from
};

}  // namespace engine
