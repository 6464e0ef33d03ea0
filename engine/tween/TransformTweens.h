#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Tweens of a transform, played by the world's TweenServer. Each is targeted at the transform
// (KillTweensOf(&transform) finds it) and linked to its object, so destroying the object
// kills the tween.
namespace tweens {

Tween Move(Transform& transform, const Vec3& end, float duration);
Tween LocalMove(Transform& transform, const Vec3& end, float duration);
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween LocalMoveZ(Transform& transform, float end, float duration);
Tween Scale(Transform& transform, const Vec3& end, float duration);
Tween Scale(Transform& transform, float end, float duration);
// World or local orientation to the Euler angles endEuler; RotateMode::FullTurn turns
// through every degree asked for (360 is a whole revolution).
Tween Rotate(Transform& transform, const Vec3& endEuler, float duration,
             RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, const Vec3& endEuler, float duration,
                  RotateMode mode = RotateMode::Fast);

// Punches of the local position, scale or Euler angles; back where they started at the end.
Tween PunchPosition(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0F);
Tween PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.0F);
Tween PunchRotation(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0F);
// Shakes of the local position, scale or Euler angles within strength on each axis.
Tween ShakePosition(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                    float randomness = 90.0F, bool fadeOut = true);
Tween ShakeScale(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                 float randomness = 90.0F, bool fadeOut = true);
Tween ShakeRotation(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                    float randomness = 90.0F, bool fadeOut = true);
// A jump of the world position to end (see TweenServer::Jump).
Tween Jump(Transform& transform, const Vec3& end, float jumpPower, int numJumps, float duration);
Tween LocalJump(Transform& transform, const Vec3& end, float jumpPower, int numJumps,
                float duration);

}  // namespace tweens
}  // namespace engine
