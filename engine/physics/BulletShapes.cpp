#include "engine/physics/BulletBridge.h"

namespace engine::physics_detail {

namespace {
// Bullet's default collision margin, shrunk for small boxes so their corners stay square.
constexpr float kBoxMargin = 0.04F;
}  // namespace

std::unique_ptr<btConvexShape> MakeBulletShape(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(shape.halfExtents));
            const float smallest =
                std::min(shape.halfExtents.x, std::min(shape.halfExtents.y, shape.halfExtents.z));
            box->setMargin(std::min(kBoxMargin, smallest * 0.5F));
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
