#pragma once

#include "engine/core/Math.h"

namespace engine {

// The spline at one percent: world position, the unit forward (along the curve), up and right
// directions, and the size and colour blended from the nearest points.
struct SplineSample {
    Vec3 position{0.0F};
    Vec3 forward{kForward};
    Vec3 up{kUp};
    float size = 1.0F;
    Color color{1.0F};
    double percent = 0.0;

    Vec3 right() const { return glm::cross(up, forward); }
    // The orientation whose forward and up are the sample's.
    Quat rotation() const;
};

}  // namespace engine
