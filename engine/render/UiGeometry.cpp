/*
 * Turns UI rectangles, whole, nine-sliced or partly filled, into the vertices, indices and draw
 * ranges of a batch. Geometry enters the batch through AddQuad, four vertices and six indices at a
 * time, so the quad count can be read off the index count. Linear fills cut the rectangle and map
 * the cut to texture coordinates with UvAt; radial fills build a fan in a unit square and scale it
 * onto the screen rectangle. Nine-slicing computes cells and leaves adding them to the caller. A
 * render texture must be selected before the quads that sample it, because a new draw starts at
 * the current end of the indices.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

constexpr float kTau = 2.0F * std::numbers::pi_v<float>;
// Radial pivots lie on edges and corners, so a sine or cosine that should be 0 but rounds to about
// 1e-7 has to count as 0. Dividing the zero distance to the pivot's own side by it would give t =
// 0 and shrink the ray to the pivot.
constexpr float kEpsilon = 1e-5F;

float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0F;
}

// Where a ray from centre (inside or on the rectangle's edge) leaves the rectangle.
Vec2 RayExit(const Rect& rect, const Vec2& centre, float angle) {
    // Only sides the ray heads towards are tested, and the smallest t is the side it crosses
    // first. From (0.5, 0) at 45 degrees in the unit square the right side gives t = 0.71 and the
    // top 1.41, so the ray leaves at (1, 0.5).
    const Vec2 d{std::cos(angle), std::sin(angle)};
    float t = std::numeric_limits<float>::infinity();
    if (d.x > kEpsilon) {
        t = std::min(t, (rect.x + rect.width - centre.x) / d.x);
    } else if (d.x < -kEpsilon) {
        t = std::min(t, (rect.x - centre.x) / d.x);
    }
    if (d.y > kEpsilon) {
        t = std::min(t, (rect.y + rect.height - centre.y) / d.y);
    } else if (d.y < -kEpsilon) {
        t = std::min(t, (rect.y - centre.y) / d.y);
    }
    // One component of a unit direction is at least about 0.7, so with a finite rectangle t stays
    // infinite only for an angle that is not finite.
    if (!std::isfinite(t)) {
        return centre;
    }
    return centre + d * std::max(t, 0.0F);
}

// A radial fill's pivot, the lowest angle of its range and the range's size, all in degrees.
struct RadialFrame {
    Vec2 centre{0.0F};
    float low = 0.0F;
    float range = 360.0F;
};

// Angles run counter-clockwise from the positive x axis, and a partial range spans the inside of
// the rectangle: the lower-right corner gets 90 to 180 degrees, the middle of the right edge 90 to
// 270. Masking the origin with 3 keeps the table index in 0..3, so 4 acts as 0.
RadialFrame FrameOf(const Rect& r, FillMethod method, int origin) {
    const float x0 = r.x;
    const float x1 = r.x + r.width;
    const float y0 = r.y;
    const float y1 = r.y + r.height;
    const Vec2 mid = r.center();
    switch (method) {
        case FillMethod::Radial90: {
            static constexpr float kLow[4] = {0.0F, -90.0F, 180.0F, 90.0F};
            const Vec2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
            const int o = origin & 3;
            return {corners[o], kLow[o], 90.0F};
        }
        case FillMethod::Radial180: {
            static constexpr float kLow[4] = {0.0F, -90.0F, 180.0F, 90.0F};
            const Vec2 edges[4] = {{mid.x, y0}, {x0, mid.y}, {mid.x, y1}, {x1, mid.y}};
            const int o = origin & 3;
            return {edges[o], kLow[o], 180.0F};
        }
        default: {
            // A full circle has no lowest angle, so this is the direction from the centre to the
            // origin's edge: 270 degrees points at the bottom.
            static constexpr float kStart[4] = {270.0F, 0.0F, 90.0F, 180.0F};
            return {mid, kStart[origin & 3], 360.0F};
        }
    }
}

// Angles are taken in the rectangle's own unit square, so that a fill of one half covers half
// of the image whatever its aspect.
void AddRadial(UiBatch& batch, const Rect& rect, const UvRect& uv, const Color& color,
               UiTexture texture, const FillSettings& fill) {
    const Rect unit{0.0F, 0.0F, 1.0F, 1.0F};
    const RadialFrame frame = FrameOf(unit, fill.method, fill.origin);
    const float direction = fill.clockwise ? -1.0F : 1.0F;
    // A clockwise partial fill starts at the top of its range and runs down. Radial90 from the
    // lower left at amount 0.5 starts at 90 degrees and ends at 45, giving the single triangle
    // (0,0), (0,1), (1,1), half the square.
    const float start =
        Radians(fill.clockwise && frame.range < 360.0F ? frame.low + frame.range : frame.low);
    const float sweep = Radians(frame.range) * fill.amount;

    // The fan's rim: where the sweep starts, the corners it passes, where it ends.
    std::array<Vec2, 6> rim{};
    size_t count = 0;
    rim[count++] = RayExit(unit, frame.centre, start);
    std::array<std::pair<float, Vec2>, 4> passed{};
    size_t passedCount = 0;
    for (const Vec2& corner :
         {Vec2{0.0F, 0.0F}, Vec2{1.0F, 0.0F}, Vec2{1.0F, 1.0F}, Vec2{0.0F, 1.0F}}) {
        const Vec2 offset = corner - frame.centre;
        // A Radial90 pivot is itself a corner and has no angle as seen from itself.
        if (std::abs(offset.x) < kEpsilon && std::abs(offset.y) < kEpsilon) {
            continue;
        }
        // This is how far the sweep turns before it meets the corner, wrapped to a positive angle.
        // Counter-clockwise from 270 degrees, the corner at 45 gives -225, which becomes 135.
        float s = direction * (std::atan2(offset.y, offset.x) - start);
        s = std::fmod(s, kTau);
        if (s < 0.0F) {
            s += kTau;
        }
        // Corners that coincide with the start or end of the sweep are left out, since RayExit
        // already supplies those points. At most four corners pass, so the rim's six places
        // suffice.
        if (s > kEpsilon && s < sweep - kEpsilon) {
            passed[passedCount++] = {s, corner};
        }
    }
    // The corners were visited in a fixed order, but the fan needs them in the order the sweep
    // meets them, or its triangles would overlap.
    std::sort(passed.begin(), passed.begin() + static_cast<std::ptrdiff_t>(passedCount),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < passedCount; ++i) {
        rim[count++] = passed[i].second;
    }
    rim[count++] = RayExit(unit, frame.centre, start + direction * sweep);

    const auto place = [&rect](const Vec2& p) {
        return Vec2{rect.x + p.x * rect.width, rect.y + p.y * rect.height};
    };
    const Vec2 centre = place(frame.centre);
    const Vec2 centreUv = UvAt(unit, uv, frame.centre);
    for (size_t i = 0; i + 1 < count; ++i) {
        const Vec2 a = rim[i];
        const Vec2 b = rim[i + 1];
        // Repeating b makes the quad's second triangle empty, so a fan triangle still takes the
        // usual four vertices and six indices. Clockwise fills wind their triangles the opposite
        // way to counter-clockwise ones.
        batch.AddQuad({centre, place(a), place(b), place(b)},
                      {centreUv, UvAt(unit, uv, a), UvAt(unit, uv, b), UvAt(unit, uv, b)}, color,
                      texture);
    }
}

}  // namespace

void UiBatch::AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                      const Color& color, UiTexture texture) {
    // Taken before the vertices are pushed, so that it names this quad's first one.
    const auto base = static_cast<uint32_t>(vertices.size());
    const auto t = static_cast<float>(texture);
    for (size_t i = 0; i < 4; ++i) {
        vertices.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, color.r, color.g,
                            color.b, color.a, t});
    }
    for (uint32_t i : {0U, 1U, 2U, 0U, 2U, 3U}) {
        indices.push_back(base + i);
    }
}

uint32_t UiBatch::IndexCountOf(size_t i) const {
    // Needs i below draws.size(). With 30 indices and draws starting at 0 and 12, the counts are
    // 12 and 18.
    const auto end =
        i + 1 < draws.size() ? draws[i + 1].firstIndex : static_cast<uint32_t>(indices.size());
    return end - draws[i].firstIndex;
}

void UiBatch::UseRenderTexture(uint32_t glTexture) {
    if (draws.empty()) {
        // Starting at 0 takes in the quads already added; they sample no render texture, so they
        // can share this draw.
        draws.push_back({0, glTexture});
        return;
    }
    UiDraw& open = draws.back();
    if (open.renderTexture == 0 || open.renderTexture == glTexture) {
        open.renderTexture = glTexture;
        return;
    }
    const auto here = static_cast<uint32_t>(indices.size());
    if (open.firstIndex == here) {
        open.renderTexture = glTexture;  // nothing drawn with the old one yet
        return;
    }
    // Only the last draw is considered for reuse. Textures 5, 7, 5 make three draws, because
    // joining the first and third would change what covers what.
    draws.push_back({here, glTexture});
}

void UiBatch::AddRect(const Rect& rect, const UvRect& uv, const Color& color, UiTexture texture) {
    const Vec2 lo = rect.min();
    const Vec2 hi = rect.max();
    AddQuad({lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}},
            {uv.min, Vec2{uv.max.x, uv.min.y}, uv.max, Vec2{uv.min.x, uv.max.y}}, color, texture);
}

Vec2 UvAt(const Rect& rect, const UvRect& uv, const Vec2& p) {
    // A rectangle without extent maps to the min edge instead of dividing by zero. Points outside
    // the rectangle are extrapolated, not clamped.
    const float fx = rect.width != 0.0F ? (p.x - rect.x) / rect.width : 0.0F;
    const float fy = rect.height != 0.0F ? (p.y - rect.y) / rect.height : 0.0F;
    return {uv.min.x + (uv.max.x - uv.min.x) * fx, uv.min.y + (uv.max.y - uv.min.y) * fy};
}

std::array<SliceCell, 9> NineSlice(const Rect& rect, const UvRect& uv, Borders b,
                                   const Borders& uvBorders) {
    // Corners that do not fit share the room they have in the proportion of their sizes.
    const float horizontal = b.left + b.right;
    // Borders of 30 and 10 in a width of 20 become 15 and 5, leaving the middle column no width.
    // The two axes shrink independently, and uvBorders stay as they are, so a smaller corner still
    // shows its whole piece of the texture.
    if (horizontal > rect.width && horizontal > 0.0F) {
        const float k = rect.width / horizontal;
        b.left *= k;
        b.right *= k;
    }
    const float vertical = b.bottom + b.top;
    if (vertical > rect.height && vertical > 0.0F) {
        const float k = rect.height / vertical;
        b.bottom *= k;
        b.top *= k;
    }
    const float xs[4] = {rect.x, rect.x + b.left, rect.x + rect.width - b.right,
                         rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b.bottom, rect.y + rect.height - b.top,
                         rect.y + rect.height};
    const float du = uv.max.x - uv.min.x;
    const float dv = uv.max.y - uv.min.y;
    const float us[4] = {uv.min.x, uv.min.x + du * uvBorders.left, uv.max.x - du * uvBorders.right,
                         uv.max.x};
    const float vs[4] = {uv.min.y, uv.min.y + dv * uvBorders.bottom, uv.max.y - dv * uvBorders.top,
                         uv.max.y};
    std::array<SliceCell, 9> cells{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SliceCell& c = cells[static_cast<size_t>(row * 3 + col)];
            c.rect = {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            c.uv = {{us[col], vs[row]}, {us[col + 1], vs[row + 1]}};
        }
    }
    return cells;
}

void AddFilledRect(UiBatch& batch, const Rect& rect, const UvRect& uv, const Color& color,
                   UiTexture texture, const FillSettings& fill) {
    // The clamped amount is also what AddRadial receives, so a sweep cannot pass the end of its
    // range.
    const float amount = std::clamp(fill.amount, 0.0F, 1.0F);
    if (amount <= 0.0F) {
        return;
    }
    if (amount >= 1.0F && fill.method != FillMethod::Radial360) {
        batch.AddRect(rect, uv, color, texture);
        return;
    }
    switch (fill.method) {
        case FillMethod::Horizontal: {
            // With x 10, width 200, amount 0.25 and origin 1, the cut runs from 160 to 210 and
            // samples the last quarter of the texture, from 0.75 to 1. The image is thus
            // uncovered, not squeezed.
            const float w = rect.width * amount;
            const Rect cut = (fill.origin & 1) == 0
                                 ? Rect{rect.x, rect.y, w, rect.height}
                                 : Rect{rect.x + rect.width - w, rect.y, w, rect.height};
            batch.AddRect(cut, {UvAt(rect, uv, cut.min()), UvAt(rect, uv, cut.max())}, color,
                          texture);
            return;
        }
        case FillMethod::Vertical: {
            const float h = rect.height * amount;
            const Rect cut = (fill.origin & 1) == 0
                                 ? Rect{rect.x, rect.y, rect.width, h}
                                 : Rect{rect.x, rect.y + rect.height - h, rect.width, h};
            batch.AddRect(cut, {UvAt(rect, uv, cut.min()), UvAt(rect, uv, cut.max())}, color,
                          texture);
            return;
        }
        default:
            AddRadial(batch, rect, uv, color, texture,
                      {fill.method, amount, fill.origin, fill.clockwise});
            return;
    }
}

}  // namespace engine
