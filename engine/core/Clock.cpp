/*
 * Keeps time in whole ticks: BeginFrame advances to the frame's time, then each successful
 * BeginFixedStep shows a step's time until EndFixedStep puts the frame's back.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::BeginFrame(float realDelta) {
    Time& t = _time;
    t.frameCount++;
    const int64_t real = Time::ToTicks(realDelta);
    // Only scaled time is clamped. With a 0.1 s maximum, a 0.5 s frame at scale 2 adds 0.2 s,
    // while unscaled time gains 0.5 s.
    const int64_t clamped = std::min(real, Time::ToTicks(t.maximumDeltaTime));
    const double scaledExact = static_cast<double>(clamped) * static_cast<double>(t.timeScale);
    const int64_t scaled = scaledExact > 0.0 ? std::llround(scaledExact) : 0;
    t.unscaledTicks += real;
    t.ticks += scaled;
    _frameTicks = t.ticks;
    t.unscaledDeltaTime = static_cast<float>(Time::ToSeconds(real));
    t.unscaledTime = Time::ToSeconds(t.unscaledTicks);
    t.realtimeSinceStartup = t.unscaledTime;
    t.deltaTime = static_cast<float>(Time::ToSeconds(scaled));
    _frameDelta = t.deltaTime;
    t.time = Time::ToSeconds(t.ticks);
}

bool Clock::BeginFixedStep() {
    Time& t = _time;
    const int64_t step = Time::ToTicks(t.fixedDeltaTime);
    // Leftover time carries over: from zero, a 0.05 s frame holds two 0.02 s steps. A zero step
    // would fall due forever.
    if (step <= 0 || t.fixedTicks + step > _frameTicks) {
        return false;
    }
    t.fixedTicks += step;
    t.fixedTime = Time::ToSeconds(t.fixedTicks);
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    t.ticks = t.fixedTicks;
    t.time = t.fixedTime;
    return true;
}

void Clock::EndFixedStep() {
    Time& t = _time;
    t.inFixedStep = false;
    t.deltaTime = _frameDelta;
    t.ticks = _frameTicks;
    t.time = Time::ToSeconds(_frameTicks);
}

}  // namespace engine
