#pragma once

#include <cstdint>

namespace engine {

// The clock of one world. Scaled values follow `timeScale`; unscaled ones follow the frame's
// real duration (or the fixed headless frame time).
struct Time {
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
};

}  // namespace engine
