#include "engine/physics/BulletBridge.h"

#include "engine/physics/ShapeQueries.h"

namespace engine::physics_detail {

std::unique_ptr<btConvexShape> MakeBulletShape(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(shape.halfExtents));
            box->setMargin(BoxRounding(shape.halfExtents));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case ShapeKind::Capsule: {
            const float length = shape.halfSegment * 2.0F;
            switch (shape.axis) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(shape.radius, length);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(shape.radius, length);
                default:
                    return std::make_unique<btCapsuleShape>(shape.radius, length);
            }
        }
    }
    return std::make_unique<btSphereShape>(shape.radius);
}

void PlaceWorldShape(WorldShape& shape, const btTransform& transform) {
    shape.origin = ToVec(transform.getOrigin());
    shape.rotation = ToQuat(transform.getRotation());
}

btTransform TransformOf(const WorldShape& shape) {
    return ToBt(shape.origin, shape.rotation);
}

}  // namespace engine::physics_detail
