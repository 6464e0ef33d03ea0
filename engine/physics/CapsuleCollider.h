#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis. height is its whole length, caps included; a height below
// twice the radius gives a ball.
class CapsuleCollider : public Collider {
public:
    static constexpr int kAxisX = 0;
    static constexpr int kAxisY = 1;
    static constexpr int kAxisZ = 2;

    float radius = 0.5F;
    float height = 2.0F;
    int direction = kAxisY;

    static void Describe(TypeBuilder& t);
    ShapeDesc shapeDesc() const override;
    bool HasShape(const ShapeDesc& desc) const override;
};

}  // namespace engine
