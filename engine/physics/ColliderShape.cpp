/*
 * Does the collider geometry without Bullet: a local description and a pose become a world shape,
 * which the remaining functions measure. MakeWorldShape applies scale and limits once, so the
 * queries can rely on a unit rotation, non-negative sizes and a valid axis. A capsule is handled
 * throughout as a segment with a radius around it, and the segment may have no length.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Degenerate sizes would give the collision code shapes it cannot handle.
constexpr float kMinDimension = 1e-4F;

Vec3 AxisVector(int axis) {
    Vec3 v(0.0F);
    v[std::clamp(axis, 0, 2)] = 1.0F;
    return v;
}

void CapsuleEnds(const WorldShape& s, Vec3& a, Vec3& b) {
    const Vec3 half = s.rotation * (AxisVector(s.axis) * s.halfSegment);
    a = s.origin + half;
    b = s.origin - half;
}

Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A ball-like capsule has both ends in one place; dividing by its zero length would give NaN.
    if (len2 <= 0.0F) {
        return a;
    }
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0F, 1.0F);
    return a + ab * t;
}

// Towards p from the inside of a round shape of radius r around c; p itself when inside.
Vec3 ClampToBall(const Vec3& c, float r, const Vec3& p) {
    const Vec3 d = p - c;
    const float len = glm::length(d);
    // The inside test also covers p at the centre, where r / len would divide by zero.
    return len <= r ? p : c + d * (r / len);
}

}  // namespace

ShapePose PoseOf(const Transform& transform) {
    return ShapePose{transform.position(), transform.rotation(), transform.lossyScale()};
}

ShapePose PoseRelativeTo(const Transform& child, const Transform& ancestor) {
    // Walked from the local fields, so the result does not drift while the ancestor moves.
    Vec3 p(0.0F);
    Quat q(1.0F, 0.0F, 0.0F, 0.0F);
    Vec3 s(1.0F);
    for (const Transform* t = &child; t != nullptr && t != &ancestor; t = t->parent()) {
        // Each step takes p from t's space into its parent's. A point at (1,0,0) under a t at
        // (0,0,3) with scale 2 and no rotation becomes (2,0,3).
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        q = t->localRotation() * q;
        s = t->localScale() * s;
    }
    // The loop stops before the ancestor, so its scale is applied here. The result is in world
    // units along the ancestor's own axes, without its position or rotation.
    const Vec3 ancestorScale = ancestor.lossyScale();
    return ShapePose{ancestorScale * p, q, ancestorScale * s};
}

WorldShape MakeWorldShape(const ShapeDesc& desc, const ShapePose& pose) {
    WorldShape s;
    s.kind = desc.kind;
    const Vec3 scale = glm::abs(pose.scale);
    s.rotation = glm::normalize(pose.rotation);
    // The offset keeps the sign of the scale while sizes use its absolute value: with scale -2 on
    // x, a centre at x = 1 moves to -2 and the box is still twice as wide.
    s.origin = pose.position + s.rotation * (desc.center * pose.scale);
    switch (desc.kind) {
        case ShapeKind::Box:
            s.halfExtents = glm::max(glm::abs(desc.size) * scale * 0.5F, Vec3(kMinDimension));
            break;
        case ShapeKind::Sphere:
            // A sphere cannot become an ellipsoid, so the largest scale axis sets its radius.
            s.radius = std::max(std::abs(desc.radius) * std::max({scale.x, scale.y, scale.z}),
                                kMinDimension);
            break;
        case ShapeKind::Capsule: {
            // The radius follows the larger of the two cross axes, the length the capsule's own.
            s.axis = std::clamp(desc.direction, 0, 2);
            const int u = (s.axis + 1) % 3;
            const int v = (s.axis + 2) % 3;
            s.radius =
                std::max(std::abs(desc.radius) * std::max(scale[u], scale[v]), kMinDimension);
            const float length = std::abs(desc.height) * scale[s.axis];
            // Height 2 and radius 0.5 leave a half-segment of 0.5. Height 0.8 would give -0.1, so
            // it becomes 0 and the capsule is a ball.
            s.halfSegment = std::max(length * 0.5F - s.radius, 0.0F);
            break;
        }
    }
    return s;
}

Vec3 ClosestPointOn(const WorldShape& s, const Vec3& point) {
    switch (s.kind) {
        case ShapeKind::Box: {
            const Vec3 local = glm::inverse(s.rotation) * (point - s.origin);
            const Vec3 clamped = glm::clamp(local, -s.halfExtents, s.halfExtents);
            // Inside, the caller's point is returned untouched, free of the rounding that turning
            // it there and back would add.
            return clamped == local ? point : s.origin + s.rotation * clamped;
        }
        case ShapeKind::Sphere:
            return ClampToBall(s.origin, s.radius, point);
        case ShapeKind::Capsule: {
            Vec3 a;
            Vec3 b;
            CapsuleEnds(s, a, b);
            return ClampToBall(ClosestOnSegment(a, b, point), s.radius, point);
        }
    }
    return point;
}

bool ShapeContains(const WorldShape& s, const Vec3& point) {
    switch (s.kind) {
        case ShapeKind::Box: {
            const Vec3 local = glm::abs(glm::inverse(s.rotation) * (point - s.origin));
            return local.x <= s.halfExtents.x && local.y <= s.halfExtents.y &&
                   local.z <= s.halfExtents.z;
        }
        case ShapeKind::Sphere:
            return glm::length(point - s.origin) <= s.radius;
        case ShapeKind::Capsule: {
            Vec3 a;
            Vec3 b;
            CapsuleEnds(s, a, b);
            return glm::length(point - ClosestOnSegment(a, b, point)) <= s.radius;
        }
    }
    return false;
}

Bounds BoundsOf(const WorldShape& s) {
    Bounds b;
    b.center = s.origin;
    switch (s.kind) {
        case ShapeKind::Box: {
            const glm::mat3 r = glm::mat3_cast(s.rotation);
            for (int i = 0; i < 3; ++i) {
                // r[c] is the box's local axis c in world space, so this sums how far each
                // half-side reaches along world axis i. A unit half-size cube turned 45 degrees
                // about Z reaches about 1.414 on x and y.
                b.extents[i] = std::abs(r[0][i]) * s.halfExtents.x +
                               std::abs(r[1][i]) * s.halfExtents.y +
                               std::abs(r[2][i]) * s.halfExtents.z;
            }
            break;
        }
        case ShapeKind::Sphere:
            b.extents = Vec3(s.radius);
            break;
        case ShapeKind::Capsule:
            // The box around the segment, grown by the radius on each axis: an upright capsule
            // with half-segment 0.5 and radius 0.5 gives (0.5, 1, 0.5).
            b.extents = glm::abs(s.rotation * (AxisVector(s.axis) * s.halfSegment)) + s.radius;
            break;
    }
    return b;
}

}  // namespace engine
