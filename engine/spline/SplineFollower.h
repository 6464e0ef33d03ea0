#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineSample.h"

namespace engine {

class TypeBuilder;

// Uniform: followSpeed is world units per second along the curve. Time: the whole spline
// takes followDuration seconds.
enum class FollowMode : uint8_t { Uniform, Time };
// At an end: Default stops there, Loop starts over from the other end, PingPong turns back.
enum class SplineWrapMode : uint8_t { Default, Loop, PingPong };
enum class SplineUpdateMethod : uint8_t { Update, FixedUpdate, LateUpdate };

// Moves its object along a spline. Each update it travels by the follow speed, evaluates the
// spline there into `result`, and places the object (or hands the placement to a motion
// target, such as a rigid body's own setter). A negative speed runs backwards.
class SplineFollower : public Component {
public:
    using MotionTarget = std::function<void(const Vec3& position, const Quat& rotation)>;

    static void Describe(TypeBuilder& t);

    SplineComputer* spline() const { return _spline.get(); }
    void SetSpline(SplineComputer* spline);
    float followSpeed() const { return _followSpeed; }
    void SetFollowSpeed(float speed) { _followSpeed = speed; }
    FollowMode followMode() const { return _followMode; }
    void SetFollowMode(FollowMode mode) { _followMode = mode; }
    float followDuration() const { return _followDuration; }
    void SetFollowDuration(float seconds) { _followDuration = seconds; }
    SplineWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(SplineWrapMode mode) { _wrapMode = mode; }
    SplineDirection direction() const { return _direction; }
    void SetDirection(SplineDirection direction) { _direction = direction; }
    bool follow() const { return _follow; }
    void SetFollow(bool follow) { _follow = follow; }
    // Offset of the object from the curve, along the sample's right and up.
    Vec2 offset() const { return _offset; }
    void SetOffset(const Vec2& offset) { _offset = offset; }

    double GetPercent() const { return _percent; }
    // Moves to percent at once and places the object there.
    void SetPercent(double percent);
    // Back to percent (the start percent by default), going forward again.
    void Restart(double percent);
    void Restart() { Restart(_startPercent); }
    // Moves along by seconds of following, as a frame would.
    void Advance(float seconds);
    // Where placement goes instead of the transform; empty restores the transform.
    void SetMotionTarget(MotionTarget target) { _motionTarget = std::move(target); }

    // The spline at the follower's percent, as last evaluated.
    SplineSample result;

    Event<double> onEndReached;  // the percent of the end reached (1, or 0 backwards)
    Event<const SplineTrigger&> onTrigger;

    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;

protected:
    Ref<SplineComputer> _spline;
    float _followSpeed = 1.0F;
    FollowMode _followMode = FollowMode::Uniform;
    float _followDuration = 1.0F;
    SplineWrapMode _wrapMode = SplineWrapMode::Default;
    SplineDirection _direction = SplineDirection::Forward;
    double _startPercent = 0.0;
    bool _follow = true;
    bool _applyPosition = true;
    bool _applyRotation = true;
    Vec2 _offset{0.0F};
    SplineUpdateMethod _updateMethod = SplineUpdateMethod::Update;

private:
    void Place();
    void CrossTriggers(double from, double to);
    // Handles arriving at an end; false when following stops there.
    bool WrapAtEnd(SplineDirection& heading);

    double _percent = 0.0;
    bool _atEnd = false;
    MotionTarget _motionTarget;
};

}  // namespace engine
