/*
 * Finds a colour by walking the keys from the front to the first one not earlier than t, which
 * works only if they are already in time order.
 */
#include "game/ui/windows/hud/ColorGradient.h"

#include "engine/resources/TypeRegistry.h"

namespace game {

void ColorGradient::Key::Describe(engine::TypeBuilder& t) {
    t.Field("time", &Key::time).Field("color", &Key::color);
}

void ColorGradient::Describe(engine::TypeBuilder& t) {
    t.Field("keys", &ColorGradient::keys);
}

engine::Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) {
        return engine::Color(1.0F);
    }
    if (t <= keys.front().time) {
        return keys.front().color;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // With keys at 0.2 and 0.6, t = 0.3 gives k = 0.1 / 0.4 = 0.25, a quarter of the way
            // from a to b.
            const float k = span > 0.0F ? (t - a.time) / span : 1.0F;
            return a.color + (b.color - a.color) * k;
        }
    }
    return keys.back().color;
}

}  // namespace game
