#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world space, kept as its centre and half-size.
struct Bounds {
    Vec3 center{0.0F};
    Vec3 extents{0.0F};

    Vec3 size() const { return extents * 2.0F; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(const Vec3& point) const {
        const Vec3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& other) const {
        const Vec3 d = glm::abs(other.center - center);
        const Vec3 e = extents + other.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
};

}  // namespace engine
