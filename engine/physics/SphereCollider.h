#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball; a non-uniform scale takes the largest of its components.
class SphereCollider : public Collider {
public:
    float radius = 0.5F;

    static void Describe(TypeBuilder& t);
    ShapeDesc shapeDesc() const override;
    bool HasShape(const ShapeDesc& desc) const override;
};

}  // namespace engine
