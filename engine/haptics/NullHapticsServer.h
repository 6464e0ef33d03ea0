#pragma once

#include <vector>

#include "engine/haptics/HapticsServer.h"

namespace engine {

// One haptic the null back end was asked to play or stop. Only the fields of its kind are
// meaningful.
struct PlayedHaptic {
    enum class Kind { Impact, Notification, Continuous, StopContinuous, StopAll };

    Kind kind = Kind::Impact;
    HapticImpact impact = HapticImpact::Light;
    HapticNotification notification = HapticNotification::Success;
    float intensity = 0.0F;
    float seconds = 0.0F;
    float sharpness = 0.0F;

    bool operator==(const PlayedHaptic&) const = default;
};

// Vibrates nothing: the back end of headless runs, tests and devices without a motor. It keeps
// what it was asked to do, so a test can read it. It claims to support haptics unless told
// otherwise, so the game's calls reach it.
class NullHapticsServer final : public HapticsServer {
public:
    std::string_view driverName() const override { return "null"; }
    bool supported() const override { return _supported; }
    void SetSupported(bool supported) { _supported = supported; }
    const std::vector<PlayedHaptic>& played() const { return _played; }

protected:
    void PlayImpact(HapticImpact impact) override;
    void PlayNotification(HapticNotification notification) override;
    void PlayContinuous(float intensity, float seconds, float sharpness) override;
    void StopContinuousHaptic() override { Record(PlayedHaptic::Kind::StopContinuous); }
    void StopAllHaptics() override { Record(PlayedHaptic::Kind::StopAll); }

private:
    PlayedHaptic& Record(PlayedHaptic::Kind kind);

    std::vector<PlayedHaptic> _played;
    bool _supported = true;
};

}  // namespace engine
