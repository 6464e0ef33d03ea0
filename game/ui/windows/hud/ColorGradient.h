#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// A colour along 0..1, blended linearly between keys sorted by time; before the first key and
// after the last the end colours hold. No keys read as white.
struct ColorGradient {
    struct Key {
        float time = 0.0F;
        engine::Color color{1.0F};
        static void Describe(engine::TypeBuilder& t);
    };

    std::vector<Key> keys;

    engine::Color Evaluate(float t) const;
    static void Describe(engine::TypeBuilder& t);
};

}  // namespace game
