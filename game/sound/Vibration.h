#pragma once

#include <optional>

#include "engine/haptics/HapticsServer.h"

namespace engine {
class Component;
}

namespace game {

// The static way to the current world's haptics. Every call does nothing while VibrationOn()
// is false: the player switched haptics off, or nothing can vibrate.
class Vibration {
public:
    // The stored vibration switch is on and the world's haptics back end can vibrate.
    static bool VibrationOn();

    static void VibrateLight();
    static void VibrateMedium();
    static void VibrateHeavy();
    static void VibrateSuccess();
    static void VibrateWarning();
    static void VibrateFailure();
    // A continuous haptic of intensity and sharpness (0 to 1) for duration seconds. The other
    // arguments are the mobile haptics library's: a pattern for phones without continuous
    // haptics, the component that times it, controller rumble, the controller, threading and
    // full intensity. On a desktop the controller rumble is the haptic, so they change nothing.
    // Throws std::invalid_argument for values the haptics refuse.
    static void VibrateCustom(float intensity, float sharpness, float duration,
                              std::optional<engine::HapticImpact> fallbackOldiOS = std::nullopt,
                              engine::Component* mono = nullptr, bool alsoRumble = false,
                              int controllerID = -1, bool threaded = false,
                              bool fullIntensity = true);
    static void StopAllHaptics();
    static void StopContinuousHaptic();

private:
    // The haptics to play on, or none when VibrationOn() is false.
    static engine::HapticsServer* Active();
};

}  // namespace game
