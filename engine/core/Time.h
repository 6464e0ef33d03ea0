#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// The clock of one world. Scaled values follow `timeScale`; unscaled ones follow the frame's
// real duration (or the fixed headless frame time).
//
// Every clock is kept as a whole number of ticks of 1/60000 s, a unit in which both the
// headless frame (1/60 s) and the fixed step (0.02 s) are exact; each frame's real delta is
// rounded to the nearest tick. The seconds below are those tick counts read as seconds, so the
// frame clock and the physics clock meet exactly and never drift apart, however long the world
// lives. The world rewrites every field but the settings (fixedDeltaTime, timeScale,
// maximumDeltaTime) at each frame and step.
struct Time {
    static constexpr int64_t kTicksPerSecond = 60000;

    float deltaTime = 0.0F;
    float unscaledDeltaTime = 0.0F;
    float fixedDeltaTime = 0.02F;
    float timeScale = 1.0F;
    // A long stall (a debugger, a slow load) must not make physics take hundreds of steps.
    float maximumDeltaTime = 1.0F / 3.0F;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;

    // The exact counts behind time, unscaledTime and fixedTime (inside a fixed step, ticks
    // reads the step's time like `time` does).
    int64_t ticks = 0;
    int64_t unscaledTicks = 0;
    int64_t fixedTicks = 0;

    // Seconds to the nearest tick; negative and NaN lengths count as none.
    static int64_t ToTicks(double seconds) {
        return seconds > 0.0 ? std::llround(seconds * kTicksPerSecond) : 0;
    }
    static double ToSeconds(int64_t ticks) {
        return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
    }
};

}  // namespace engine
