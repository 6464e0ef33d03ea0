/*
 * Moves an object along a SplineComputer by distance and reports triggers and ends on the way. One
 * of the three update callbacks, chosen by _updateMethod, calls Advance, which turns time into a
 * distance, travels it in pieces split at the ends, and then places the object once. _percent is
 * the state that carries over between updates, and _direction is kept apart from the sign of the
 * speed.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

namespace {
// A long frame may wrap a short looping spline several times; beyond this it is a stall, and
// the rest of the distance is dropped rather than spinning.
constexpr int kMaxWrapsPerAdvance = 64;

SplineDirection Reverse(SplineDirection d) {
    return d == SplineDirection::Forward ? SplineDirection::Backward : SplineDirection::Forward;
}
}  // namespace

void SplineFollower::Describe(TypeBuilder& t) {
    t.Field("_spline", &SplineFollower::_spline)
        .Field("_followSpeed", &SplineFollower::_followSpeed)
        .Field("_followMode", &SplineFollower::_followMode)
        .Field("_followDuration", &SplineFollower::_followDuration)
        .Field("_wrapMode", &SplineFollower::_wrapMode)
        .Field("_direction", &SplineFollower::_direction)
        .Field("_startPercent", &SplineFollower::_startPercent)
        .Field("_follow", &SplineFollower::_follow)
        .Field("_applyPosition", &SplineFollower::_applyPosition)
        .Field("_applyRotation", &SplineFollower::_applyRotation)
        .Field("_offset", &SplineFollower::_offset)
        .Field("_updateMethod", &SplineFollower::_updateMethod);
}

// Keeps the current percent and places the object there on the new spline. Null leaves the object
// where it is, and Advance then does nothing.
void SplineFollower::SetSpline(SplineComputer* spline) {
    _spline = spline;
    if (spline != nullptr) {
        Place();
    }
}

void SplineFollower::OnStart() {
    Restart(_startPercent);
}

void SplineFollower::OnUpdate() {
    if (_updateMethod == SplineUpdateMethod::Update) {
        Advance(time().deltaTime);
    }
}

void SplineFollower::OnFixedUpdate() {
    if (_updateMethod == SplineUpdateMethod::FixedUpdate) {
        Advance(time().deltaTime);
    }
}

void SplineFollower::OnLateUpdate() {
    if (_updateMethod == SplineUpdateMethod::LateUpdate) {
        Advance(time().deltaTime);
    }
}

void SplineFollower::SetPercent(double percent) {
    _percent = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 1.0);
    // Clearing the flag lets Default mode raise onEndReached again. Triggers between the old and
    // new percent are not reported.
    _atEnd = false;
    Place();
}

void SplineFollower::Restart(double percent) {
    _direction = SplineDirection::Forward;
    SetPercent(percent);
}

void SplineFollower::Advance(float seconds) {
    SplineComputer* s = _spline.get();
    // Written as a negation so that NaN seconds are rejected along with zero and negative ones.
    if (!_follow || s == nullptr || !(seconds > 0.0F)) {
        return;
    }
    const auto length = static_cast<float>(s->CalculateLength());
    if (!(length > 0.0F)) {
        Place();  // a spline of no length has nowhere to go
        return;
    }
    float remaining = std::abs(_followSpeed) * seconds;
    // In this mode only the sign of the speed counts. A duration of zero or less covers the whole
    // length in one update.
    if (_followMode == FollowMode::Time) {
        // The whole length in followDuration seconds, run as a distance like Uniform.
        const float share = _followDuration > 0.0F ? seconds / _followDuration : 1.0F;
        remaining = share * length;
    }
    SplineDirection heading = _followSpeed < 0.0F ? Reverse(_direction) : _direction;
    // Each pass runs to the target or to an end. With 1 unit left before the end and 3 to go, Loop
    // moves 1, restarts at 0 and moves the other 2.
    for (int wraps = 0; remaining > 1e-6F && wraps < kMaxWrapsPerAdvance; ++wraps) {
        float moved = 0.0F;
        const double before = _percent;
        _percent = s->Travel(_percent, remaining, heading, moved);
        CrossTriggers(before, _percent);
        remaining -= moved;
        const bool atEnd = heading == SplineDirection::Forward ? _percent >= 1.0 : _percent <= 0.0;
        if (!atEnd || !WrapAtEnd(heading)) {
            break;
        }
    }
    // Undoes the reversal made for a negative speed, so _direction changes only when PingPong has
    // turned.
    _direction = _followSpeed < 0.0F ? Reverse(heading) : heading;
    Place();
}

bool SplineFollower::WrapAtEnd(SplineDirection& heading) {
    const double end = heading == SplineDirection::Forward ? 1.0 : 0.0;
    switch (_wrapMode) {
        case SplineWrapMode::Default:
            // Following keeps arriving here each update while stopped at the end, so the flag
            // limits the event to once until SetPercent clears it.
            if (!_atEnd) {
                _atEnd = true;
                onEndReached.Raise(end);
            }
            return false;
        case SplineWrapMode::Loop:
            onEndReached.Raise(end);
            // A jump, not travel: CrossTriggers is not run between the two ends.
            _percent = 1.0 - end;
            return true;
        case SplineWrapMode::PingPong:
            onEndReached.Raise(end);
            heading = Reverse(heading);
            return true;
    }
    return false;
}

void SplineFollower::CrossTriggers(double from, double to) {
    const SplineComputer* s = _spline.get();
    if (s == nullptr || from == to) {
        return;
    }
    const bool forward = to > from;
    for (const SplineTrigger& trigger : s->triggers()) {
        const double p = trigger.position;
        // The start is excluded and the destination included, so a trigger at 0.5 fires on 0.4 to
        // 0.5 but not again on 0.5 to 0.6.
        const bool crossed = forward ? (from < p && p <= to) : (to <= p && p < from);
        const bool wanted = trigger.type == SplineTriggerType::Double ||
                            (forward == (trigger.type == SplineTriggerType::Forward));
        if (crossed && wanted) {
            onTrigger.Raise(trigger);
        }
    }
}

void SplineFollower::Place() {
    SplineComputer* s = _spline.get();
    if (s == nullptr) {
        return;
    }
    s->Evaluate(_percent, result);
    const Vec3 position = result.position + result.right() * _offset.x + result.up * _offset.y;
    const Quat rotation = result.rotation();
    // A motion target takes over completely: it receives both values whatever the two apply flags
    // say, and the transform is not written here.
    if (_motionTarget) {
        _motionTarget(position, rotation);
        return;
    }
    if (_applyPosition) {
        transform().SetPosition(position);
    }
    if (_applyRotation) {
        transform().SetRotation(rotation);
    }
}

}  // namespace engine
