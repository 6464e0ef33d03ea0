#include "engine/haptics/NullHapticsServer.h"

namespace engine {

void NullHapticsServer::PlayImpact(HapticImpact impact) {
    PlayedHaptic haptic;
    haptic.kind = PlayedHaptic::Kind::Impact;
    haptic.impact = impact;
    _played.push_back(haptic);
}

void NullHapticsServer::PlayNotification(HapticNotification notification) {
    PlayedHaptic haptic;
    haptic.kind = PlayedHaptic::Kind::Notification;
    haptic.notification = notification;
    _played.push_back(haptic);
}

void NullHapticsServer::PlayContinuous(float intensity, float seconds) {
    PlayedHaptic haptic;
    haptic.kind = PlayedHaptic::Kind::Continuous;
    haptic.intensity = intensity;
    haptic.seconds = seconds;
    _played.push_back(haptic);
}

}  // namespace engine
