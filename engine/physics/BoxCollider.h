/*
 * A box volume described by its full side lengths in local space, which the object's scale then
 * multiplies.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    static void Describe(TypeBuilder& t);

    const Vec3& size() const { return _size; }
    void SetSize(const Vec3& size);

    ShapeDesc shapeDesc() const override;
    bool HasShape(const ShapeDesc& desc) const override;

private:
    Vec3 _size{1.0F};
};

}  // namespace engine
