#pragma once

// The vector types every engine and game layer shares.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

// The world's axes: racers move along +z, y is up.
inline constexpr Vec3 kForward{0.0F, 0.0F, 1.0F};
inline constexpr Vec3 kUp{0.0F, 1.0F, 0.0F};
inline constexpr Vec3 kRight{1.0F, 0.0F, 0.0F};

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game convention).
Quat EulerDegrees(const Vec3& degrees);
Vec3 ToEulerDegrees(const Quat& q);

// Raises std::invalid_argument "<what> must be between 0 and 1, not <value>" unless value lies
// in [0, 1]; NaN fails too.
void RequireUnitInterval(const char* what, float value);

}  // namespace engine
