#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

// The light and air of a world's 3D view. The sky runs from the colour overhead down to
// horizonColor, which is also the colour distant things fade into.
struct SkySettings {
    Color horizonColor{0.88F, 0.93F, 0.97F, 1.0F};
    // The colour overhead, when the scene has a sky of its own; otherwise each camera's
    // background colour is. Only cameras that draw onto the screen look at the scene's sky: a
    // camera into a texture (an icon, a preview) keeps the backdrop it was given.
    std::optional<Color> zenithColor;
    // The way the sunlight travels (down and forward, from over the left shoulder).
    Vec3 sunDirection{0.35F, -0.85F, 0.4F};
    Color sunColor{1.0F, 0.96F, 0.86F, 1.0F};
    Color ambientColor{0.42F, 0.47F, 0.55F, 1.0F};
    float fogStart = 80.0F;
    float fogEnd = 320.0F;
    // Shadows fall on what lies within this distance in front of a camera.
    float shadowDistance = 60.0F;

    // The colour overhead for a camera with this background, drawing onto the screen or not.
    Color ZenithFor(const Color& background, bool onScreen) const {
        return onScreen && zenithColor ? *zenithColor : background;
    }
};

}  // namespace engine
