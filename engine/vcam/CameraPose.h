#pragma once

#include "engine/core/Math.h"

namespace engine {

// Where a camera stands and how it sees: what a virtual camera offers and the brain copies
// onto the real camera.
struct CameraPose {
    Vec3 position{0.0F};
    Quat rotation{1.0F, 0.0F, 0.0F, 0.0F};
    float fieldOfView = 60.0F;
    float orthographicSize = 5.0F;
};

// The pose weight of the way from a to b: positions and lens settings in a straight line,
// rotations along the shorter arc.
CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float weight);

// The rotation that turns forward (+z) onto direction with +y kept up as far as it can be;
// identity for a direction without length. A direction straight up or down keeps +z as up.
Quat LookRotation(const Vec3& direction);

// The fraction of a remaining gap closed over dt by a lag with time constant damping
// (seconds): 1 when damping is 0 or less, so an undamped follower is rigid. Frame-rate
// independent: two steps of dt close as much as one step of 2 dt.
float DampFraction(float damping, float dt);

}  // namespace engine
