#pragma once

#include "engine/core/Math.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

// Screen and viewport points to canvas positions: relative to the canvas centre, in canvas
// units, z = 0. canvasSize is the size of the canvas's rectangle.
class CanvasExtensions {
public:
    // v in viewport coordinates: (0, 0) bottom left, (1, 1) top right.
    static engine::Vec3 ViewportToCanvasPosition(const engine::Vec2& canvasSize,
                                                 const engine::Vec3& v);
    // s in screen pixels over a screen of screenWidth x screenHeight pixels; a screen without
    // area raises std::invalid_argument.
    static engine::Vec3 ScreenToCanvasPosition(const engine::Vec2& canvasSize,
                                               const engine::Vec3& s, int screenWidth,
                                               int screenHeight);

    // The same for a live canvas: its own rectangle, and the screen it covers.
    static engine::Vec3 ViewportToCanvasPosition(const engine::Canvas& canvas,
                                                 const engine::Vec3& v);
    static engine::Vec3 ScreenToCanvasPosition(const engine::Canvas& canvas, const engine::Vec3& s);
    // Where the world point p shows on the canvas: camera (none: the main camera) maps it to
    // viewport coordinates over the screen it draws to. Without any camera it raises
    // NullReferenceError.
    static engine::Vec3 WorldToCanvasPosition(const engine::Canvas& canvas, const engine::Vec3& p,
                                              const engine::Camera* camera = nullptr);
};

}  // namespace game
