/*
 * Blends control points, builds a rotation from a sample's forward and up, and reads points from
 * JSON, normalizing the normals it computes or reads.
 */
#include "engine/spline/SplinePoint.h"

#include <cmath>

#include "engine/spline/SplineSample.h"

namespace engine {

SplinePoint SplinePoint::Lerp(const SplinePoint& a, const SplinePoint& b, float t) {
    SplinePoint p;
    p.position = a.position + (b.position - a.position) * t;
    const Vec3 n = a.normal + (b.normal - a.normal) * t;
    // Opposite normals cancel at t = 0.5, and the first point's normal is kept rather than
    // normalizing zero.
    p.normal = glm::dot(n, n) > 1e-12F ? glm::normalize(n) : a.normal;
    p.size = a.size + (b.size - a.size) * t;
    p.color = a.color + (b.color - a.color) * t;
    return p;
}

SplinePoint SplinePoint::Lerp(const SplinePoint& a, const SplinePoint& b, float t, const Quat& rotA,
                              const Quat& rotB) {
    // Supplies position, size and color; its normal is replaced below.
    SplinePoint p = Lerp(a, b, t);
    // Normals in each rotation's own frame, blended there, then carried by the blended frame.
    const Vec3 localA = glm::inverse(rotA) * a.normal;
    const Vec3 localB = glm::inverse(rotB) * b.normal;
    Vec3 local = localA + (localB - localA) * t;
    if (glm::dot(local, local) < 1e-12F) {
        local = localA;
    }
    const Quat blended = glm::normalize(glm::slerp(rotA, rotB, t));
    p.normal = glm::normalize(blended * glm::normalize(local));
    return p;
}

// Needs a nonzero forward. Up is squared against it, so forward is kept exactly and up only as
// closely as possible.
Quat SplineSample::rotation() const {
    const Vec3 f = glm::normalize(forward);
    Vec3 u = up - f * glm::dot(up, f);
    if (glm::dot(u, u) < 1e-12F) {
        // Up runs along forward, so another axis is taken; near vertical, kUp would be parallel
        // again.
        u = std::abs(f.y) < 0.99F ? kUp : kRight;
        u = u - f * glm::dot(u, f);
    }
    u = glm::normalize(u);
    // This order makes a right-handed basis: up (0, 1, 0) and forward (0, 0, 1) give right (1, 0,
    // 0).
    const Vec3 r = glm::cross(u, f);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

void FieldCodec<SplinePoint>::Read(const nlohmann::json& j, SplinePoint& out, BindContext& ctx) {
    // Starting from defaults gives omitted keys, and the array form, their default values.
    out = SplinePoint{};
    if (j.is_array()) {
        FieldCodec<Vec3>::Read(j, out.position, ctx);
        return;
    }
    if (!j.is_object()) {
        throw BindError("expected a point [x, y, z] or {\"position\": [x, y, z], ...}, found " +
                        JsonKind(j));
    }
    for (const auto& [key, value] : j.items()) {
        try {
            if (key == "position") {
                FieldCodec<Vec3>::Read(value, out.position, ctx);
            } else if (key == "normal") {
                FieldCodec<Vec3>::Read(value, out.normal, ctx);
            } else if (key == "size") {
                FieldCodec<float>::Read(value, out.size, ctx);
            } else if (key == "color") {
                FieldCodec<Vec4>::Read(value, out.color, ctx);
            } else {
                // Caught just below, where the key's name is put in front, as for a bad value.
                throw BindError("unknown key");
            }
        } catch (const BindError& e) {
            throw BindError("\"" + key + "\": " + e.what());
        }
    }
    if (!j.contains("position")) {
        throw BindError("a point needs a \"position\"");
    }
    // Checked before normalizing, which would otherwise divide by zero.
    if (glm::dot(out.normal, out.normal) < 1e-12F) {
        throw BindError("\"normal\" must not be zero");
    }
    out.normal = glm::normalize(out.normal);
}

}  // namespace engine
