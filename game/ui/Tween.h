#pragma once

#include <functional>

#include "engine/core/Routine.h"

namespace game {

// Frame-driven interpolation for the coin counter and the reward screens.
class Tween {
public:
    // Calls update with the elapsed fraction once per frame while time has not passed (0 in
    // the first call), then exactly once with 1; with time <= 0 only the call with 1. The
    // caller runs the routine; the frames counted are those of the world that runs it.
    static engine::Routine DoTween(float time, std::function<void(float)> update);
};

}  // namespace game
