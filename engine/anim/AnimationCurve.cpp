#include "engine/anim/AnimationCurve.h"

#include <algorithm>

#include "engine/resources/TypeRegistry.h"

namespace engine {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) {
        return t;
    }
    if (t <= keys.front().x) {
        return keys.front().y;
    }
    if (t >= keys.back().x) {
        return keys.back().y;
    }
    // Keys are read in order; a template that lists them out of order gets the first segment
    // that spans t, never a division by a zero or negative span.
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vec2& a = keys[i - 1];
        const Vec2& b = keys[i];
        if (t >= a.x && t <= b.x) {
            const float span = b.x - a.x;
            return span > 0.0F ? a.y + (b.y - a.y) * ((t - a.x) / span) : b.y;
        }
    }
    return keys.back().y;
}

void AnimationCurve::Describe(TypeBuilder& t) {
    t.Field("keys", &AnimationCurve::keys);
}

}  // namespace engine
