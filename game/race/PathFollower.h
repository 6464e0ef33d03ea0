#pragma once

#include <string>

#include "engine/spline/SplineFollower.h"

namespace game {

// A spline follower with two speeds: one for straight parts, a faster one for corners. The
// spline's triggers named by _cornerStartTrigger and _cornerEndTrigger switch between them.
class PathFollower : public engine::SplineFollower {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;

    // Corner speed on true, the default speed on false.
    void ToggleCorner(bool state);
    // Half the lane's width: _maxOffset times the spline's size where the follower is.
    float MaxOffset() const;

private:
    float _maxOffset = 10.0F;
    float _defaultSpeed = 5.0F;
    float _cornerSpeed = 20.0F;
    std::string _cornerStartTrigger = "CornerStart";
    std::string _cornerEndTrigger = "CornerEnd";
};

}  // namespace game
