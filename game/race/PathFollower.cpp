/*
 * Switches a spline follower between two speeds as named triggers on its path go off, and scales
 * its largest offset by the path's size.
 */
#include "game/race/PathFollower.h"

#include "engine/resources/TypeRegistry.h"

namespace game {

void PathFollower::Describe(engine::TypeBuilder& t) {
    // This static method hides the base's, so the base's fields have to be described by an
    // explicit call.
    engine::SplineFollower::Describe(t);
    t.Field("_maxOffset", &PathFollower::_maxOffset)
        .Field("_defaultSpeed", &PathFollower::_defaultSpeed)
        .Field("_cornerSpeed", &PathFollower::_cornerSpeed)
        .Field("_cornerStartTrigger", &PathFollower::_cornerStartTrigger)
        .Field("_cornerEndTrigger", &PathFollower::_cornerEndTrigger);
}

void PathFollower::OnCreate() {
    onTrigger.Subscribe(*this, [this](const engine::SplineTrigger& trigger) {
        // An empty name switches that trigger off; without the test, a trigger with no name would
        // match it.
        if (!_cornerStartTrigger.empty() && trigger.name == _cornerStartTrigger) {
            ToggleCorner(true);
        } else if (!_cornerEndTrigger.empty() && trigger.name == _cornerEndTrigger) {
            ToggleCorner(false);
        }
    });
}

void PathFollower::ToggleCorner(bool state) {
    SetFollowSpeed(state ? _cornerSpeed : _defaultSpeed);
}

float PathFollower::MaxOffset() const {
    // An offset of 2 where the size is 1.5 gives 3.
    return _maxOffset * result.size;
}

}  // namespace game
