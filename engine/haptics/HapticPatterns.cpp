/*
 * Holds the rumble patterns as constant tables and picks one by haptic, while a continuous haptic
 * is computed from its arguments. The returned spans point into the tables, so they stay valid for
 * the whole run.
 */
#include "engine/haptics/HapticPatterns.h"

#include <cmath>

namespace engine {

namespace {

constexpr RumblePulse kLight[] = {{0, 0.20F, 0.35F, 35}};
constexpr RumblePulse kMedium[] = {{0, 0.45F, 0.60F, 55}};
constexpr RumblePulse kHeavy[] = {{0, 0.90F, 1.00F, 80}};
// Success rises, warning repeats evenly, failure hammers three times.
constexpr RumblePulse kSuccess[] = {{0, 0.30F, 0.55F, 60}, {110, 0.60F, 0.90F, 80}};
constexpr RumblePulse kWarning[] = {{0, 0.55F, 0.45F, 100}, {220, 0.55F, 0.45F, 100}};
// Starts count from the beginning of the pattern, not from the previous pulse: the first ends at
// 70 and the next starts at 120, a gap of 50 ms.
constexpr RumblePulse kFailure[] = {
    {0, 0.80F, 0.60F, 70}, {120, 0.80F, 0.60F, 70}, {240, 1.00F, 0.80F, 140}};

}  // namespace

std::span<const RumblePulse> RumbleOf(HapticImpact impact) {
    switch (impact) {
        case HapticImpact::Light:
            return kLight;
        case HapticImpact::Medium:
            return kMedium;
        case HapticImpact::Heavy:
            return kHeavy;
    }
    // Reached only by a value outside the enumerators; the empty span means no rumble.
    return {};
}

std::span<const RumblePulse> RumbleOf(HapticNotification notification) {
    switch (notification) {
        case HapticNotification::Success:
            return kSuccess;
        case HapticNotification::Warning:
            return kWarning;
        case HapticNotification::Failure:
            return kFailure;
    }
    return {};
}

RumblePulse RumbleOfContinuous(float intensity, float seconds, float sharpness) {
    RumblePulse pulse;
    // At intensity 0.8, sharpness 0 gives low 0.8 and high 0.4, and sharpness 1 gives low 0.4 and
    // high 0.8.
    pulse.low = intensity * (1.0F - 0.5F * sharpness);
    pulse.high = intensity * (0.5F + 0.5F * sharpness);
    pulse.lengthMs = static_cast<uint32_t>(std::lround(static_cast<double>(seconds) * 1000.0));
    return pulse;
}

}  // namespace engine
