/*
 * Computes the eased fraction for a progress value from a closed formula chosen by the Ease value.
 * EaseValue is the entry point: it picks the case and calls the helpers above it for the power,
 * bounce and elastic families, while the remaining curves are written out in place. The in-out
 * forms squeeze an accelerating and a decelerating curve into the two halves of the range, meeting
 * at 0.5. Nothing is stored between calls, so a result depends on the arguments alone. EaseName
 * turns the same enumeration into text through a table indexed by the enumerator's number.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Power(float t, int n) {
    float r = 1.0F;
    for (int i = 0; i < n; ++i) {
        r *= t;
    }
    return r;
}

float InPower(float t, int n) {
    return Power(t, n);
}
float OutPower(float t, int n) {
    return 1.0F - Power(1.0F - t, n);
}
// The factor 2^(n-1) brings the first half to 0.5 at t = 0.5, where the second half starts from 1
// - 1/2. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPower(float t, int n) {
    return t < 0.5F ? Power(2.0F, n - 1) * Power(t, n) : 1.0F - Power(-2.0F * t + 2.0F, n) / 2.0F;
}

// Four parabolas of equal steepness, each shifted to its own low point. Because n is d squared,
// neighbours meet at 1: at t = 1/d the first gives 1 and the second 0.25 + 0.75. The constants
// depend on one another, so changing one alone opens a jump in the curve.
float OutBounce(float t) {
    constexpr float n = 7.5625F;
    constexpr float d = 2.75F;
    if (t < 1.0F / d) {
        return n * t * t;
    }
    if (t < 2.0F / d) {
        t -= 1.5F / d;
        return n * t * t + 0.75F;
    }
    if (t < 2.5F / d) {
        t -= 2.25F / d;
        return n * t * t + 0.9375F;
    }
    t -= 2.625F / d;
    return n * t * t + 0.984375F;
}

// Elastic curves with amplitude 1: a sine of the given period under an exponential envelope.
float InElastic(float t, float period) {
    // The envelope is still 2^-10 at t = 0, so the ends are returned outright to make them exact.
    if (t <= 0.0F || t >= 1.0F) {
        return t <= 0.0F ? 0.0F : 1.0F;
    }
    // A quarter period of shift puts the sine at -1 when t = 1, so the curve arrives at 1. The
    // period is a divisor and must not be zero; EaseValue substitutes a default before calling.
    const float shift = period / 4.0F;
    return -std::exp2(10.0F * (t - 1.0F)) * std::sin((t - 1.0F - shift) * 2.0F * kPi / period);
}

float OutElastic(float t, float period) {
    if (t <= 0.0F || t >= 1.0F) {
        return t <= 0.0F ? 0.0F : 1.0F;
    }
    const float shift = period / 4.0F;
    return std::exp2(-10.0F * t) * std::sin((t - shift) * 2.0F * kPi / period) + 1.0F;
}

float InOutElastic(float t, float period) {
    if (t <= 0.0F || t >= 1.0F) {
        return t <= 0.0F ? 0.0F : 1.0F;
    }
    const float shift = period / 4.0F;
    // u runs from -1 to 1 across the range. At u = 0 the wave is -1 and both branches below give
    // 0.5, so the halves join.
    const float u = 2.0F * t - 1.0F;
    const float wave = std::sin((u - shift) * 2.0F * kPi / period);
    return u < 0.0F ? -0.5F * std::exp2(10.0F * u) * wave
                    : 0.5F * std::exp2(-10.0F * u) * wave + 1.0F;
}

// Indexed by the enumerator's value, so the order must match the enum. An entry left out still
// compiles: the names after it move down by one and the last slot is empty.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0F - std::cos(t * kPi / 2.0F);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0F);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0F) / 2.0F;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return t <= 0.0F ? 0.0F : std::exp2(10.0F * t - 10.0F);
        case Ease::OutExpo:
            return t >= 1.0F ? 1.0F : 1.0F - std::exp2(-10.0F * t);
        case Ease::InOutExpo:
            if (t <= 0.0F || t >= 1.0F) {
                return t <= 0.0F ? 0.0F : 1.0F;
            }
            return t < 0.5F ? std::exp2(20.0F * t - 10.0F) / 2.0F
                            : (2.0F - std::exp2(-20.0F * t + 10.0F)) / 2.0F;
        case Ease::InCirc:
            // The max keeps the root real when t strays past 1: t = 1.1 gives 1 - 1.21, which is
            // raised to 0, so the result is 1 and not NaN.
            return 1.0F - std::sqrt(std::max(0.0F, 1.0F - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0F, 1.0F - (t - 1.0F) * (t - 1.0F)));
        case Ease::InOutCirc: {
            const float u = 2.0F * t;
            return t < 0.5F
                       ? (1.0F - std::sqrt(std::max(0.0F, 1.0F - u * u))) / 2.0F
                       : (std::sqrt(std::max(0.0F, 1.0F - (u - 2.0F) * (u - 2.0F))) + 1.0F) / 2.0F;
        }
        case Ease::InBack:
            // The subtracted square term pulls the curve below zero first: with the default
            // overshoot, t = 0.5 gives about 0.338 - 0.425 = -0.088. At t = 1 the terms leave s +
            // 1 - s = 1 for whatever overshoot is passed.
            return (s + 1.0F) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0F;
            return 1.0F + (s + 1.0F) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            const float s2 = s * 1.525F;
            const float u = 2.0F * t;
            return t < 0.5F
                       ? (u * u * ((s2 + 1.0F) * u - s2)) / 2.0F
                       : ((u - 2.0F) * (u - 2.0F) * ((s2 + 1.0F) * (u - 2.0F) + s2) + 2.0F) / 2.0F;
        }
        case Ease::InElastic:
            return InElastic(t, period > 0.0F ? period : 0.3F);
        case Ease::OutElastic:
            return OutElastic(t, period > 0.0F ? period : 0.3F);
        case Ease::InOutElastic:
            return InOutElastic(t, period > 0.0F ? period : 0.45F);
        case Ease::InBounce:
            return 1.0F - OutBounce(1.0F - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5F ? (1.0F - OutBounce(1.0F - 2.0F * t)) / 2.0F
                            : (1.0F + OutBounce(2.0F * t - 1.0F)) / 2.0F;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace engine
