#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class TypeBuilder;

// A curve over time given by keys (time, value), joined by straight lines and held flat before
// the first key and after the last. No keys reads as the straight line from (0, 0) to (1, 1),
// which is what a fade or a slide wants unless a template bends it.
struct AnimationCurve {
    std::vector<Vec2> keys;

    float Evaluate(float t) const;

    static AnimationCurve Linear() { return AnimationCurve{{{0.0F, 0.0F}, {1.0F, 1.0F}}}; }
    static AnimationCurve Constant(float value) {
        return AnimationCurve{{{0.0F, value}, {1.0F, value}}};
    }
    static void Describe(TypeBuilder& t);
};

}  // namespace engine
