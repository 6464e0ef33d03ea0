/*
 * Converts between Euler angles in degrees and quaternions, and checks numbers against the unit
 * interval.
 */
#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <stdexcept>
#include <string>

namespace engine {

Quat EulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    // The rightmost factor acts on a vector first; ToEulerDegrees extracts in the matching YXZ
    // order.
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

Vec3 ToEulerDegrees(const Quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    return glm::degrees(Vec3{x, y, z});
}

void RequireUnitInterval(const char* what, float value) {
    // Comparisons with NaN are false, so negating the range test rejects it.
    if (!(value >= 0.0F && value <= 1.0F)) {
        throw std::invalid_argument(std::string(what) + " must be between 0 and 1, not " +
                                    std::to_string(value));
    }
}

}  // namespace engine
