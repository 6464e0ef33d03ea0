#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

// Which texture a UI vertex samples: none (a plain colour), the sprite atlas (colour times the
// texel), the glyph atlas (colour with the glyph's coverage as alpha) or the render texture of
// its draw (colour times the texel). One draw mixes all four so that the UI keeps its draw
// order in as few draw calls as the render textures shown allow.
enum class UiTexture : uint8_t { None = 0, Sprite = 1, Glyph = 2, Render = 3 };

// Positions are screen pixels with the origin at the lower left.
struct UiVertex {
    float x = 0.0F;
    float y = 0.0F;
    float u = 0.0F;
    float v = 0.0F;
    float r = 1.0F;
    float g = 1.0F;
    float b = 1.0F;
    float a = 1.0F;
    float texture = 0.0F;  // a UiTexture, as the shader reads it
};

// Texture coordinates of a rectangle's lower-left (min) and upper-right (max) corners.
struct UvRect {
    Vec2 min{0.0F};
    Vec2 max{1.0F};
    bool operator==(const UvRect&) const = default;
};

// Edge widths in the order a sprite's border is given: left, bottom, right, top.
struct Borders {
    float left = 0.0F;
    float bottom = 0.0F;
    float right = 0.0F;
    float top = 0.0F;
    bool operator==(const Borders&) const = default;
    bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// One draw call of a batch: the triangles from firstIndex up to the next draw's (or the end),
// with renderTexture (a GL texture name, 0 for none) as the texture its Render quads sample.
struct UiDraw {
    uint32_t firstIndex = 0;
    uint32_t renderTexture = 0;
    bool operator==(const UiDraw&) const = default;
};

// The vertices and triangles of one frame's UI. Cleared, never shrunk, so a warmed-up frame
// allocates nothing.
struct UiBatch {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    // Empty while no quad samples a render texture: then the whole batch is one draw.
    std::vector<UiDraw> draws;

    void Clear() {
        vertices.clear();
        indices.clear();
        draws.clear();
    }
    size_t quadCount() const { return indices.size() / 6; }
    // Draw calls the batch takes.
    size_t drawCount() const { return draws.empty() ? (indices.empty() ? 0 : 1) : draws.size(); }
    // Indices of draws[i].
    uint32_t IndexCountOf(size_t i) const;
    // Makes the quads added next sample glTexture: the open draw takes it when it samples no
    // other, otherwise a new draw starts here. So an element drawn later still covers it.
    void UseRenderTexture(uint32_t glTexture);
    // Corners in the order lower-left, lower-right, upper-right, upper-left.
    void AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                 const Color& color, UiTexture texture);
    void AddRect(const Rect& rect, const UvRect& uv, const Color& color, UiTexture texture);
};

// One of the nine cells of a sliced image.
struct SliceCell {
    Rect rect;
    UvRect uv;
};

// The 9-slice cells of rect, row by row from the bottom, left to right: corners keep
// screenBorders' size, edges stretch along one axis, the centre along both. uvBorders are the
// same edges as fractions of uv's extent. Borders wider than rect shrink in proportion, as
// a sliced image smaller than its corners does.
std::array<SliceCell, 9> NineSlice(const Rect& rect, const UvRect& uv, Borders screenBorders,
                                   const Borders& uvBorders);

// The point of uv that corresponds to the point p of rect.
Vec2 UvAt(const Rect& rect, const UvRect& uv, const Vec2& p);

// How much of an image a Filled type shows.
struct FillSettings {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1.0F;  // 0..1
    int origin = 0;
    bool clockwise = true;
};

// Adds the part of rect that fill shows. Horizontal (origin 0 left, 1 right) and vertical
// (0 bottom, 1 top) fills cut the quad and its texture coordinates. Radial fills sweep from
// the origin around a centre: the corner for Radial90 (0 lower left, 1 upper left, 2 upper
// right, 3 lower right), the middle of an edge for Radial180 (0 bottom, 1 left, 2 top,
// 3 right), the rectangle's centre for Radial360 (0 bottom, 1 right, 2 top, 3 left); they are
// drawn as a fan of triangles clipped to the rectangle.
void AddFilledRect(UiBatch& batch, const Rect& rect, const UvRect& uv, const Color& color,
                   UiTexture texture, const FillSettings& fill);

}  // namespace engine
