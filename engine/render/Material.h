#pragma once

#include "engine/core/Math.h"

namespace engine {

class TypeBuilder;

// How a mesh's surface looks. Lit surfaces take the sun, its shadows and the ambient light;
// unlit ones show their colour as it is. Transparent and water surfaces are drawn after the
// opaque ones, blended by the colour's alpha; water is tinted, catches the sky and its surface
// moves with time.
struct Material {
    Color color{1.0F, 1.0F, 1.0F, 1.0F};
    bool lit = true;
    bool transparent = false;
    bool water = false;

    bool blended() const { return transparent || water; }

    static void Describe(TypeBuilder& t);
};

}  // namespace engine
