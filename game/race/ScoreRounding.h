#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4), saturated to
// the int range so that no score arithmetic can overflow.
inline int RoundHalfEven(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double v = value;
    double rounded = std::floor(v + 0.5);
    if (rounded - v == 0.5 && std::fmod(rounded, 2.0) != 0.0) {
        rounded -= 1.0;
    }
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

}  // namespace game
