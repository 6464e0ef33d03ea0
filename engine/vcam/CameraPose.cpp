/*
 * Pose arithmetic for the virtual cameras and the brain: mixing two poses, aiming along a
 * direction, and turning a time constant into a weight for one step.
 */
#include "engine/vcam/CameraPose.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {

CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float weight) {
    CameraPose out;
    out.position = glm::mix(a.position, b.position, weight);
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, weight));
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * weight;
    out.orthographicSize = a.orthographicSize + (b.orthographicSize - a.orthographicSize) * weight;
    return out;
}

Quat LookRotation(const Vec3& direction) {
    const float length = glm::length(direction);
    if (length < 1e-6F) {
        return {1.0F, 0.0F, 0.0F, 0.0F};
    }
    const Vec3 forward = direction / length;
    // Within about 0.8 degrees of vertical, kUp is nearly parallel to forward and fixes no
    // sideways axis, so kForward stands in.
    const bool vertical = std::abs(glm::dot(forward, kUp)) > 0.9999F;
    // quatLookAtLH maps +z onto the direction, as the world's left-handed axes want.
    return glm::quatLookAtLH(forward, vertical ? kForward : kUp);
}

float DampFraction(float damping, float dt) {
    if (damping <= 0.0F) {
        return 1.0F;
    }
    // With damping 0.5 and dt 0.5 this is 1 - 1/e, about 0.63; a negative dt closes nothing.
    return 1.0F - std::exp(-std::max(dt, 0.0F) / damping);
}

}  // namespace engine
