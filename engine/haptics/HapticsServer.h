#pragma once

#include <string_view>

#include "engine/core/Server.h"

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };
enum class HapticNotification { Success, Warning, Failure };

// Vibrates the device in the Haptics stage: short impacts, the three notification patterns,
// and a continuous buzz. The interface checks every argument, so each back end only plays.
class HapticsServer : public Server {
public:
    using ServerInterface = HapticsServer;

    ServerStage stage() const final { return ServerStage::Haptics; }

    // The name that picks this back end on the command line ("null", "sdl").
    virtual std::string_view driverName() const = 0;
    // Whether something can vibrate now (a rumbling controller is attached, ...).
    virtual bool supported() const = 0;

    void Impact(HapticImpact impact) { PlayImpact(impact); }
    void Notification(HapticNotification notification) { PlayNotification(notification); }
    // A steady buzz at intensity (0 to 1) for seconds (more than 0); sharpness (0 to 1) moves
    // it from a dull rumble towards a crisp buzz. Throws std::invalid_argument for any of them
    // out of range.
    void Continuous(float intensity, float seconds, float sharpness = 0.5F);
    void StopContinuous() { StopContinuousHaptic(); }
    void StopAll() { StopAllHaptics(); }

protected:
    virtual void PlayImpact(HapticImpact impact) = 0;
    virtual void PlayNotification(HapticNotification notification) = 0;
    virtual void PlayContinuous(float intensity, float seconds, float sharpness) = 0;
    virtual void StopContinuousHaptic() = 0;
    virtual void StopAllHaptics() = 0;
};

}  // namespace engine
