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

    static void Describe(TypeBuilder& t);

    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }  // the whole length, caps included
    void SetHeight(float height);
    int direction() const { return _direction; }  // kAxisX, kAxisY or kAxisZ
    void SetDirection(int direction);

    ShapeDesc shapeDesc() const override;
    bool HasShape(const ShapeDesc& desc) const override;

private:
    float _radius = 0.5F;
    float _height = 2.0F;
    int _direction = kAxisY;
};

}  // namespace engine
