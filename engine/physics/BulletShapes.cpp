/*
 * Turns world shapes into Bullet convex shapes and carries poses between the two. Dimensions go
 * into the Bullet shape when it is built, while position and rotation travel separately as a
 * btTransform.
 */
#include "engine/physics/BulletBridge.h"

#include <BulletCollision/CollisionShapes/btCollisionMargin.h>

#include <algorithm>

namespace engine::physics_detail {

std::unique_ptr<btConvexShape> MakeBulletShape(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(shape.halfExtents));
            // Bullet's default margin, but at most half the thinnest side, so that a small
            // box stays a box and not a ball (Bullet's own safe margin would round it less).
            const Vec3& h = shape.halfExtents;
            const float thinnest = std::min({h.x, h.y, h.z});
            // A smallest half-extent of 0.02 gives a margin of 0.01; from 0.08 up it stays at
            // Bullet's 0.04.
            box->setMargin(std::min(btScalar(CONVEX_DISTANCE_MARGIN), btScalar(thinnest * 0.5F)));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case ShapeKind::Capsule: {
            // Bullet measures a capsule between its cap centres, so the caps are left out.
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
    // Reached only when kind matches no case above; callers still get a shape, not null.
    return std::make_unique<btSphereShape>(shape.radius);
}

void BuildShape(ColliderRecord& rec) {
    rec.shape = MakeBulletShape(rec.world);
    // Only a box has rounding to record: Bullet uses the margin of a sphere or capsule as its
    // radius.
    rec.boxRounding = rec.world.kind == ShapeKind::Box ? rec.shape->getMargin() : 0.0F;
}

void PlaceWorldShape(WorldShape& shape, const btTransform& transform) {
    shape.origin = ToVec(transform.getOrigin());
    shape.rotation = ToQuat(transform.getRotation());
}

btTransform TransformOf(const WorldShape& shape) {
    return ToBt(shape.origin, shape.rotation);
}

}  // namespace engine::physics_detail
