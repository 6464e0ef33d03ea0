#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0F};

    static void Describe(TypeBuilder& t);
    ShapeDesc shapeDesc() const override;
    bool HasShape(const ShapeDesc& desc) const override;
};

}  // namespace engine
