#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Below this a direction component or a segment length counts as none: the division it
// would go into says nothing useful.
constexpr float kTiny = 1e-12F;

// A sphere or capsule: the points within radius of the segment from a to b.
struct Round {
    Vec3 a;
    Vec3 b;
    float radius;
};

Round RoundOf(const WorldShape& s) {
    if (s.kind == ShapeKind::Sphere) {
        return {s.origin, s.origin, s.radius};
    }
    Vec3 axis(0.0F);
    axis[std::clamp(s.axis, 0, 2)] = 1.0F;
    const Vec3 half = s.rotation * (axis * s.halfSegment);
    return {s.origin + half, s.origin - half, s.radius};
}

// The entry distance of the ray into the ball, when it meets it at all.
bool RayEntersBall(const Vec3& origin, const Vec3& dir, const Vec3& center, float radius,
                   float& t) {
    const Vec3 m = origin - center;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - radius * radius;
    if (c > 0.0F && b > 0.0F) {
        return false;  // outside and heading away
    }
    const float disc = b * b - c;
    if (disc < 0.0F) {
        return false;
    }
    t = std::max(-b - std::sqrt(disc), 0.0F);
    return true;
}

// Most boxes of a level are not turned: their local frame is the world's, shifted.
bool Unturned(const Quat& q) {
    return q.w == 1.0F && q.x == 0.0F && q.y == 0.0F && q.z == 0.0F;
}

// The ray from origin along dir in the box's frame, centred on the box. Unturned boxes skip
// the rotation, which would give the same values (up to the sign of a zero, which no test
// of the box tells apart).
void ToBoxFrame(const WorldShape& s, const Vec3& origin, const Vec3& dir, Vec3& o, Vec3& d) {
    if (Unturned(s.rotation)) {
        o = origin - s.origin;
        d = dir;
        return;
    }
    const Quat toLocal = glm::inverse(s.rotation);
    o = toLocal * (origin - s.origin);
    d = toLocal * dir;
}

// The ray's origin, in the box's frame, lies inside the box: as ShapeContains has it.
bool InsideBox(const WorldShape& s, const Vec3& o) {
    const Vec3 a = glm::abs(o);
    return a.x <= s.halfExtents.x && a.y <= s.halfExtents.y && a.z <= s.halfExtents.z;
}

// o and d: the ray in the box's frame (ToBoxFrame).
bool RayEntersBox(const WorldShape& s, const Vec3& o, const Vec3& d, float maxDistance,
                  float& distance, Vec3& normal) {
    float nearest = -std::numeric_limits<float>::infinity();
    float farthest = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const float h = s.halfExtents[i];
        if (std::abs(d[i]) < kTiny) {
            if (std::abs(o[i]) > h) {
                return false;  // parallel to this slab and outside it
            }
            continue;
        }
        const float inv = 1.0F / d[i];
        float t1 = (-h - o[i]) * inv;
        float t2 = (h - o[i]) * inv;
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        if (t1 > nearest) {
            nearest = t1;
            axis = i;
        }
        farthest = std::min(farthest, t2);
    }
    if (axis < 0 || nearest > farthest || nearest < 0.0F || nearest > maxDistance) {
        return false;
    }
    Vec3 n(0.0F);
    n[axis] = d[axis] > 0.0F ? -1.0F : 1.0F;
    distance = nearest;
    normal = s.rotation * n;
    return true;
}

bool RayEntersRound(const Round& r, const Vec3& origin, const Vec3& dir, float maxDistance,
                    float& distance, Vec3& normal) {
    // The capsule is the union of its two end balls and the side of its cylinder: a ray from
    // outside enters it where it first enters one of them.
    float best = std::numeric_limits<float>::infinity();
    float t = 0.0F;
    if (RayEntersBall(origin, dir, r.a, r.radius, t) && t < best) {
        best = t;
        normal = origin + dir * t - r.a;
    }
    const Vec3 ab = r.b - r.a;
    const float length = glm::length(ab);
    if (length > kTiny) {
        if (RayEntersBall(origin, dir, r.b, r.radius, t) && t < best) {
            best = t;
            normal = origin + dir * t - r.b;
        }
        const Vec3 u = ab / length;
        const Vec3 oa = origin - r.a;
        const float ud = glm::dot(u, dir);
        const float uo = glm::dot(u, oa);
        const float qa = 1.0F - ud * ud;
        if (qa > kTiny) {
            const float qb = glm::dot(dir, oa) - uo * ud;
            const float qc = glm::dot(oa, oa) - uo * uo - r.radius * r.radius;
            const float h = qb * qb - qa * qc;
            if (h >= 0.0F) {
                const float side = (-qb - std::sqrt(h)) / qa;
                const float y = uo + side * ud;
                if (side >= 0.0F && y >= 0.0F && y <= length && side < best) {
                    best = side;
                    normal = oa + dir * side - u * y;
                }
            }
        }
    }
    if (!(best <= maxDistance)) {
        return false;
    }
    distance = best;
    normal = glm::normalize(normal);
    return true;
}

// The squared distance between segments p1-q1 and p2-q2.
float SegmentSegmentDistanceSquared(const Vec3& p1, const Vec3& q1, const Vec3& p2,
                                    const Vec3& q2) {
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0F;
    float t = 0.0F;
    if (a <= kTiny && e <= kTiny) {
        return glm::dot(r, r);
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0F, 1.0F);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0F, 1.0F);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments: any point of the first will do as a start.
            s = denom > 1e-6F * a * e ? std::clamp((b * f - c * e) / denom, 0.0F, 1.0F) : 0.0F;
            t = (b * s + f) / e;
            if (t < 0.0F) {
                t = 0.0F;
                s = std::clamp(-c / a, 0.0F, 1.0F);
            } else if (t > 1.0F) {
                t = 1.0F;
                s = std::clamp((b - c) / a, 0.0F, 1.0F);
            }
        }
    }
    const Vec3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(gap, gap);
}

bool RoundOverlapsBox(const Round& r, const WorldShape& box, float rounding) {
    // The box as the simulation has it: its core, smaller by the rounding, swept by a ball.
    Vec3 a(0.0F);
    Vec3 b(0.0F);
    if (Unturned(box.rotation)) {
        a = r.a - box.origin;
        b = r.b - box.origin;
    } else {
        const Quat toLocal = glm::inverse(box.rotation);
        a = toLocal * (r.a - box.origin);
        b = toLocal * (r.b - box.origin);
    }
    const float reach = r.radius + rounding;
    return SegmentBoxDistanceSquared(a, b, box.halfExtents - Vec3(rounding)) < reach * reach;
}

}  // namespace

bool RayEntersShape(const WorldShape& shape, const Vec3& origin, const Vec3& direction,
                    float maxDistance, float& distance, Vec3& normal) {
    if (shape.kind == ShapeKind::Box) {
        // One change of frame serves both the inside test and the slabs.
        Vec3 o(0.0F);
        Vec3 d(0.0F);
        ToBoxFrame(shape, origin, direction, o, d);
        return !InsideBox(shape, o) && RayEntersBox(shape, o, d, maxDistance, distance, normal);
    }
    if (ShapeContains(shape, origin)) {
        return false;
    }
    return RayEntersRound(RoundOf(shape), origin, direction, maxDistance, distance, normal);
}

bool RoundOverlaps(const WorldShape& round, const WorldShape& other, float boxRounding) {
    const Round r = RoundOf(round);
    if (other.kind == ShapeKind::Box) {
        return RoundOverlapsBox(r, other, boxRounding);
    }
    const Round o = RoundOf(other);
    const float reach = r.radius + o.radius;
    return SegmentSegmentDistanceSquared(r.a, r.b, o.a, o.b) < reach * reach;
}

float SegmentBoxDistanceSquared(const Vec3& a, const Vec3& b, const Vec3& halfExtents) {
    // The squared distance to a box along the segment is convex, and a quadratic between the
    // points where the segment crosses a face plane: the least of each piece's minimum is
    // the exact answer.
    const Vec3 d = b - a;
    auto at = [&](float t) {
        const Vec3 excess = glm::max(glm::abs(a + d * t) - halfExtents, Vec3(0.0F));
        return glm::dot(excess, excess);
    };
    std::array<float, 8> cuts{};
    size_t count = 0;
    cuts[count++] = 0.0F;
    cuts[count++] = 1.0F;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kTiny) {
            continue;
        }
        for (const float plane : {-halfExtents[i], halfExtents[i]}) {
            const float t = (plane - a[i]) / d[i];
            if (t > 0.0F && t < 1.0F) {
                cuts[count++] = t;
            }
        }
    }
    std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(count));
    float best = std::min(at(0.0F), at(1.0F));
    for (size_t k = 0; k + 1 < count; ++k) {
        const float lo = cuts[k];
        const float hi = cuts[k + 1];
        if (!(hi > lo)) {
            continue;
        }
        // Which face planes the piece lies beyond, from its middle.
        const float middle = 0.5F * (lo + hi);
        const Vec3 mid = a + d * middle;
        float num = 0.0F;
        float den = 0.0F;
        for (int i = 0; i < 3; ++i) {
            float plane = 0.0F;
            if (mid[i] > halfExtents[i]) {
                plane = halfExtents[i];
            } else if (mid[i] < -halfExtents[i]) {
                plane = -halfExtents[i];
            } else {
                continue;
            }
            num += d[i] * (a[i] - plane);
            den += d[i] * d[i];
        }
        // No face plane crossed along the piece (den 0): the distance is the same all along.
        best = std::min(best, at(den > 0.0F ? std::clamp(-num / den, lo, hi) : middle));
    }
    return best;
}

}  // namespace engine
