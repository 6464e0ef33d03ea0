/*
 * Turns points into canvas positions through one linear formula that the other overloads feed.
 * Screen pixels are first divided by the screen size to give viewport coordinates, and world
 * points are projected by a camera. The overloads taking a canvas read its size on each call, so
 * no state is kept here.
 */
#include "game/util/CanvasExtensions.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/base/NullReferenceError.h"

namespace game {

engine::Vec3 CanvasExtensions::ViewportToCanvasPosition(const engine::Vec2& canvasSize,
                                                        const engine::Vec3& v) {
    // Subtracting one half moves the origin from the bottom-left corner to the centre: on an 800 x
    // 600 canvas, (0.75, 0.5) gives (200, 0).
    return {(v.x - 0.5F) * canvasSize.x, (v.y - 0.5F) * canvasSize.y, 0.0F};
}

engine::Vec3 CanvasExtensions::ScreenToCanvasPosition(const engine::Vec2& canvasSize,
                                                      const engine::Vec3& s, int screenWidth,
                                                      int screenHeight) {
    // Must come before the divisions below, where a zero size would give infinities or NaN and a
    // negative one would mirror the point.
    if (screenWidth <= 0 || screenHeight <= 0) {
        throw std::invalid_argument("ScreenToCanvasPosition: screen of " +
                                    std::to_string(screenWidth) + "x" +
                                    std::to_string(screenHeight) + " pixels has no area");
    }
    const engine::Vec3 viewport{s.x / static_cast<float>(screenWidth),
                                s.y / static_cast<float>(screenHeight), 0.0F};
    return ViewportToCanvasPosition(canvasSize, viewport);
}

engine::Vec3 CanvasExtensions::ViewportToCanvasPosition(const engine::Canvas& canvas,
                                                        const engine::Vec3& v) {
    return ViewportToCanvasPosition(canvas.size(), v);
}

engine::Vec3 CanvasExtensions::ScreenToCanvasPosition(const engine::Canvas& canvas,
                                                      const engine::Vec3& s) {
    // A screen-space canvas covers the whole screen: its size in pixels is its size in canvas
    // units times its scale factor.
    const engine::Vec2 screen = canvas.size() * canvas.scaleFactor();
    // Rounding to the nearest pixel matters because size times scale is a float product: 1919.9999
    // becomes 1920, where a plain cast would give 1919.
    return ScreenToCanvasPosition(canvas.size(), s, static_cast<int>(std::lround(screen.x)),
                                  static_cast<int>(std::lround(screen.y)));
}

engine::Vec3 CanvasExtensions::WorldToCanvasPosition(const engine::Canvas& canvas,
                                                     const engine::Vec3& p,
                                                     const engine::Camera* camera) {
    // The main camera is looked up in the canvas's own world, and only when the caller passes
    // none.
    if (camera == nullptr) {
        camera = engine::Camera::Main(canvas.world());
    }
    if (camera == nullptr) {
        throw NullReferenceError("WorldToCanvasPosition: no camera given and no main camera");
    }
    return ViewportToCanvasPosition(canvas, camera->WorldToViewportPoint(p));
}

}  // namespace game
