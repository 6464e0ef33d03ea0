#pragma once

#include <vector>

#include "engine/haptics/HapticsServer.h"

namespace engine {

// One haptic the null back end was asked to play. Only the fields of its kind are meaningful.
struct PlayedHaptic {
    enum class Kind { Impact, Notification, Continuous };

    Kind kind = Kind::Impact;
    HapticImpact impact = HapticImpact::Light;
    HapticNotification notification = HapticNotification::Success;
    float intensity = 0.0F;
    float seconds = 0.0F;

    bool operator==(const PlayedHaptic&) const = default;
};

// Vibrates nothing: the back end of headless runs, tests and devices without a motor. It keeps
// what it was asked to play, so a test can read it.
class NullHapticsServer final : public HapticsServer {
public:
    std::string_view driverName() const override { return "null"; }
    const std::vector<PlayedHaptic>& played() const { return _played; }

protected:
    void PlayImpact(HapticImpact impact) override;
    void PlayNotification(HapticNotification notification) override;
    void PlayContinuous(float intensity, float seconds) override;

private:
    std::vector<PlayedHaptic> _played;
};

}  // namespace engine
