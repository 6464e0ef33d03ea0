#pragma once

#include <cstdint>

#include "engine/core/Time.h"

namespace engine {

// Moves a world's Time along, frame by frame and fixed step by fixed step, in whole ticks.
class Clock {
public:
    explicit Clock(Time& time) : _time(time) {}

    // Starts a frame of realDelta seconds (clamped to maximumDeltaTime, then scaled).
    void BeginFrame(float realDelta);
    // True when a fixed step falls due within the frame so far: until EndFixedStep the clock
    // reads that step's time and length, so physics code sees a steady rate whatever the
    // frame rate.
    bool BeginFixedStep();
    void EndFixedStep();

private:
    Time& _time;
    int64_t _frameTicks = 0;  // the frame's scaled time, restored after each step
    float _frameDelta = 0.0F;
};

}  // namespace engine
