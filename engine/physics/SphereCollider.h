#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball; a non-uniform scale takes the largest of its components.
class SphereCollider : public Collider {
public:
    static void Describe(TypeBuilder& t);

    float radius() const { return _radius; }
    void SetRadius(float radius);

    ShapeDesc shapeDesc() const override;
    bool HasShape(const ShapeDesc& desc) const override;

private:
    float _radius = 0.5F;
};

}  // namespace engine
