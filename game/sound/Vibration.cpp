/*
 * Forwards haptic requests to the haptics server of whichever world is current. Nothing is cached:
 * each call goes through Active(), which looks up the world, the stored switch and the server
 * afresh, so a changed setting or a new world takes effect on the next call. A null result from
 * Active() turns the request into a no-op, so callers need no check of their own.
 */
#include "game/sound/Vibration.h"

#include "engine/core/World.h"
#include "game/sound/SoundSwitches.h"

namespace game {

engine::HapticsServer* Vibration::Active() {
    engine::World* world = engine::World::CurrentOrNull();
    // The world is tested first because the switch is read from that world's preferences.
    if (world == nullptr || !SoundSwitches::VibrationIsActive(world->preferences())) {
        return nullptr;
    }
    engine::HapticsServer* haptics = world->GetServer<engine::HapticsServer>();
    return haptics != nullptr && haptics->supported() ? haptics : nullptr;
}

bool Vibration::VibrationOn() {
    return Active() != nullptr;
}

void Vibration::VibrateLight() {
    if (auto* h = Active()) {
        h->Impact(engine::HapticImpact::Light);
    }
}

void Vibration::VibrateMedium() {
    if (auto* h = Active()) {
        h->Impact(engine::HapticImpact::Medium);
    }
}

void Vibration::VibrateHeavy() {
    if (auto* h = Active()) {
        h->Impact(engine::HapticImpact::Heavy);
    }
}

void Vibration::VibrateSuccess() {
    if (auto* h = Active()) {
        h->Notification(engine::HapticNotification::Success);
    }
}

void Vibration::VibrateWarning() {
    if (auto* h = Active()) {
        h->Notification(engine::HapticNotification::Warning);
    }
}

void Vibration::VibrateFailure() {
    if (auto* h = Active()) {
        h->Notification(engine::HapticNotification::Failure);
    }
}

void Vibration::VibrateCustom(float intensity, float sharpness, float duration,
                              std::optional<engine::HapticImpact> /*fallbackOldiOS*/,
                              engine::Component* /*mono*/, bool /*alsoRumble*/,
                              int /*controllerID*/, bool /*threaded*/, bool /*fullIntensity*/) {
    if (auto* h = Active()) {
        // Continuous takes duration before sharpness, the reverse of this method's own order;
        // swapping them would still compile, as all three are floats.
        h->Continuous(intensity, duration, sharpness);
    }
}

void Vibration::StopAllHaptics() {
    if (auto* h = Active()) {
        h->StopAll();
    }
}

void Vibration::StopContinuousHaptic() {
    if (auto* h = Active()) {
        h->StopContinuous();
    }
}

}  // namespace game
