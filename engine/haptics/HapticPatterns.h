#pragma once

#include <cstdint>
#include <span>

#include "engine/haptics/HapticsServer.h"

namespace engine {

// One burst of a game controller's two motors: the low-frequency (heavy) one and the
// high-frequency (light) one, each 0 to 1, starting startMs after the pattern begins.
struct RumblePulse {
    uint32_t startMs = 0;
    float low = 0.0F;
    float high = 0.0F;
    uint32_t lengthMs = 0;
};

// The one table that turns each haptic into rumble: impacts are one short pulse that grows
// with the weight; notifications are two or three pulses whose rhythm tells them apart.
std::span<const RumblePulse> RumbleOf(HapticImpact impact);
std::span<const RumblePulse> RumbleOf(HapticNotification notification);
// A continuous haptic: one pulse as long as the buzz, sharper ones leaning on the high motor.
RumblePulse RumbleOfContinuous(float intensity, float seconds, float sharpness);

}  // namespace engine
