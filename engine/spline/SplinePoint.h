#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/resources/FieldCodec.h"

namespace engine {

// One control point of a spline: where it is, which way is up there, and the track's size
// (width factor) and colour at it.
struct SplinePoint {
    Vec3 position{0.0F};
    Vec3 normal{kUp};
    float size = 1.0F;
    Color color{1.0F};

    // Blend of two points at t, not clamped: t outside 0..1 extrapolates.
    static SplinePoint Lerp(const SplinePoint& a, const SplinePoint& b, float t);
    // The same, with each point's normal carried in the frame of its own spline's rotation
    // there: the normal turns with the blended rotation instead of being mixed as a vector.
    static SplinePoint Lerp(const SplinePoint& a, const SplinePoint& b, float t, const Quat& rotA,
                            const Quat& rotB);
};

// Templates write a point as [x, y, z], or as {"position": [...], "normal": [...],
// "size": s, "color": ...} with everything but the position optional.
template <>
struct FieldCodec<SplinePoint> {
    static void Read(const nlohmann::json& j, SplinePoint& out, BindContext& ctx);
};

}  // namespace engine
