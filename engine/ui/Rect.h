#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: lower-left corner (x, y) and size. UI rectangles use a y axis that
// points up, like screen points (origin at the lower left).
struct Rect {
    float x = 0.0F;
    float y = 0.0F;
    float width = 0.0F;
    float height = 0.0F;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5F, y + height * 0.5F}; }
    // Edges included, so a point on the border of two touching rectangles hits both.
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
