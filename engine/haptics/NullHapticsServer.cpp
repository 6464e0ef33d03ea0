/*
 * Appends each requested haptic to a list in call order instead of playing it.
 */
#include "engine/haptics/NullHapticsServer.h"

namespace engine {

// The reference points into _played and the next Record may move the elements, so callers fill in
// their fields at once and don't keep it.
PlayedHaptic& NullHapticsServer::Record(PlayedHaptic::Kind kind) {
    PlayedHaptic haptic;
    haptic.kind = kind;
    return _played.emplace_back(haptic);
}

void NullHapticsServer::PlayImpact(HapticImpact impact) {
    Record(PlayedHaptic::Kind::Impact).impact = impact;
}

void NullHapticsServer::PlayNotification(HapticNotification notification) {
    Record(PlayedHaptic::Kind::Notification).notification = notification;
}

void NullHapticsServer::PlayContinuous(float intensity, float seconds, float sharpness) {
    PlayedHaptic& haptic = Record(PlayedHaptic::Kind::Continuous);
    haptic.intensity = intensity;
    haptic.seconds = seconds;
    haptic.sharpness = sharpness;
}

}  // namespace engine
