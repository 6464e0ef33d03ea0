#include "game/util/CanvasExtensions.h"

#include <stdexcept>
#include <string>

namespace game {

engine::Vec3 CanvasExtensions::ViewportToCanvasPosition(const engine::Vec2& canvasSize,
                                                        const engine::Vec3& v) {
    return {(v.x - 0.5F) * canvasSize.x, (v.y - 0.5F) * canvasSize.y, 0.0F};
}

engine::Vec3 CanvasExtensions::ScreenToCanvasPosition(const engine::Vec2& canvasSize,
                                                      const engine::Vec3& s, int screenWidth,
                                                      int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        throw std::invalid_argument("ScreenToCanvasPosition: screen of " +
                                    std::to_string(screenWidth) + "x" +
                                    std::to_string(screenHeight) + " pixels has no area");
    }
    const engine::Vec3 viewport{s.x / static_cast<float>(screenWidth),
                                s.y / static_cast<float>(screenHeight), 0.0F};
    return ViewportToCanvasPosition(canvasSize, viewport);
}

}  // namespace game
