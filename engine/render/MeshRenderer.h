#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;
class TypeBuilder;

// Draws its object's MeshFilter with a material, for every camera whose culling mask holds
// the object's layer. While active and enabled it is on its world's list of renderers, so a
// frame visits only what it may draw.
class MeshRenderer : public Component {
public:
    Material material;
    bool castShadows = true;
    // Whether a lit opaque surface shows the sun's shadows. A surface seen only through water
    // (a pool's floor) has them on the water above it already; there they would show twice.
    bool receiveShadows = true;

    static void Describe(TypeBuilder& t);

    MeshFilter* filter() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
