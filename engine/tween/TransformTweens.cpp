/*
 * Builds ready-made tweens for a transform's position, scale and rotation. Each call finds the
 * TweenServer through the transform's object and world, gives it a getter and a setter for one
 * property, and passes the new tween through Owned, which ties it to the transform and its object.
 * The callbacks hold the transform by reference, so that tie is what stops them from being run
 * after the object is gone. The server does the interpolation; this code only chooses the
 * property, the space and the server call.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenServer.h"

namespace engine::tweens {

namespace {

TweenServer& ServerOf(Transform& t) {
    return TweenServer::Of(t.gameObject().world());
}

// The target is set to the transform itself, so SetLink finds one present and does not put the
// game object in its place. A tween built without this step would keep its reference to the
// transform after the object's destruction.
Tween Owned(Tween tween, Transform& t) {
    tween.SetTarget(&t).SetLink(t.gameObject());
    return tween;
}

// Accessors of one transform property, as getter and setter pairs.
auto PositionGet(Transform& t) {
    // Captures by reference, so a call reads the value the transform has at that moment, not the
    // one it had when the tween was created.
    return [&t] { return t.position(); };
}
auto PositionSet(Transform& t) {
    return [&t](const Vec3& v) { t.SetPosition(v); };
}
auto LocalPositionGet(Transform& t) {
    return [&t] { return t.localPosition(); };
}
auto LocalPositionSet(Transform& t) {
    return [&t](const Vec3& v) { t.SetLocalPosition(v); };
}
auto ScaleGet(Transform& t) {
    return [&t] { return t.localScale(); };
}
auto ScaleSet(Transform& t) {
    return [&t](const Vec3& v) { t.SetLocalScale(v); };
}
// Punches and shakes of the rotation work on the three local angles as a plain vector, which lets
// them use the same server calls as position and scale. Rotate and LocalRotate pass quaternions
// instead.
auto EulerGet(Transform& t) {
    return [&t] { return t.localEulerAngles(); };
}
auto EulerSet(Transform& t) {
    return [&t](const Vec3& v) { t.SetLocalEulerAngles(v); };
}

Tween LocalMoveAxis(Transform& t, int axis, float end, float duration) {
    return Owned(ServerOf(t).To([&t, axis] { return t.localPosition()[axis]; },
                                [&t, axis](const float& v) {
                                    // The position is read afresh on each write and only one
                                    // component is replaced: at (1, 2, 3), axis 0 with v = 5
                                    // writes (5, 2, 3). Tweens on different axes can therefore run
                                    // together, and changes made elsewhere to the other two
                                    // survive.
                                    Vec3 p = t.localPosition();
                                    p[axis] = v;
                                    t.SetLocalPosition(p);
                                },
                                end, duration),
                 t);
}

}  // namespace

// Writes the whole world position on each step, so another tween of the position running at the
// same time on this transform overwrites it or is overwritten.
Tween Move(Transform& t, const Vec3& end, float duration) {
    return Owned(ServerOf(t).To(PositionGet(t), PositionSet(t), end, duration), t);
}

Tween LocalMove(Transform& t, const Vec3& end, float duration) {
    return Owned(ServerOf(t).To(LocalPositionGet(t), LocalPositionSet(t), end, duration), t);
}

Tween LocalMoveX(Transform& t, float end, float duration) {
    return LocalMoveAxis(t, 0, end, duration);
}
Tween LocalMoveY(Transform& t, float end, float duration) {
    return LocalMoveAxis(t, 1, end, duration);
}
Tween LocalMoveZ(Transform& t, float end, float duration) {
    return LocalMoveAxis(t, 2, end, duration);
}

Tween Scale(Transform& t, const Vec3& end, float duration) {
    return Owned(ServerOf(t).To(ScaleGet(t), ScaleSet(t), end, duration), t);
}

// Spreads the number over the three axes, so 2 ends at (2, 2, 2). A transform whose scale starts
// uneven still ends even.
Tween Scale(Transform& t, float end, float duration) {
    return Scale(t, Vec3{end}, duration);
}

// The start and the writes are quaternions while the end stays in Euler angles, because the server
// needs the angles themselves to tell a full turn from no turn, depending on the mode.
Tween Rotate(Transform& t, const Vec3& endEuler, float duration, RotateMode mode) {
    return Owned(
        ServerOf(t).Rotate([&t] { return t.rotation(); }, [&t](const Quat& q) { t.SetRotation(q); },
                           endEuler, duration, mode),
        t);
}

Tween LocalRotate(Transform& t, const Vec3& endEuler, float duration, RotateMode mode) {
    return Owned(ServerOf(t).Rotate([&t] { return t.localRotation(); },
                                    [&t](const Quat& q) { t.SetLocalRotation(q); }, endEuler,
                                    duration, mode),
                 t);
}

// Works in local space, so the punch is measured in the parent's frame and its direction follows
// the parent's orientation.
Tween PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato,
                    float elasticity) {
    return Owned(ServerOf(t).Punch(LocalPositionGet(t), LocalPositionSet(t), punch, duration,
                                   vibrato, elasticity),
                 t);
}

Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Owned(ServerOf(t).Punch(ScaleGet(t), ScaleSet(t), punch, duration, vibrato, elasticity),
                 t);
}

Tween PunchRotation(Transform& t, const Vec3& punch, float duration, int vibrato,
                    float elasticity) {
    return Owned(ServerOf(t).Punch(EulerGet(t), EulerSet(t), punch, duration, vibrato, elasticity),
                 t);
}

// Callers give the duration before the strength, whereas the server's Shake takes the strength
// first; the two shakes below swap them in the same way.
Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato,
                    float randomness, bool fadeOut) {
    return Owned(ServerOf(t).Shake(LocalPositionGet(t), LocalPositionSet(t), strength, duration,
                                   vibrato, randomness, fadeOut),
                 t);
}

Tween ShakeScale(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                 bool fadeOut) {
    return Owned(ServerOf(t).Shake(ScaleGet(t), ScaleSet(t), strength, duration, vibrato,
                                   randomness, fadeOut),
                 t);
}

Tween ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato,
                    float randomness, bool fadeOut) {
    return Owned(ServerOf(t).Shake(EulerGet(t), EulerSet(t), strength, duration, vibrato,
                                   randomness, fadeOut),
                 t);
}

Tween Jump(Transform& t, const Vec3& end, float jumpPower, int numJumps, float duration) {
    return Owned(
        ServerOf(t).Jump(PositionGet(t), PositionSet(t), end, jumpPower, numJumps, duration), t);
}

// Same arc parameters as Jump, but end is a position in the parent's space, so the landing spot
// moves along with a moving parent.
Tween LocalJump(Transform& t, const Vec3& end, float jumpPower, int numJumps, float duration) {
    return Owned(ServerOf(t).Jump(LocalPositionGet(t), LocalPositionSet(t), end, jumpPower,
                                  numJumps, duration),
                 t);
}

}  // namespace engine::tweens
