#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The standard easing curves. Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot
// in between.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr float kDefaultOvershoot = 1.70158F;

// The eased fraction of t (0..1). overshoot shapes Back; period shapes Elastic (0 picks the
// curve's usual period: 0.3, or 0.45 for the in-out form).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0F);

// The curve's name as templates spell it ("OutQuad"); empty for a value outside the enum.
std::string_view EaseName(Ease ease);
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

}  // namespace engine
