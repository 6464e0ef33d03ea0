/*
 * Turns anchors, offsets and pivots into rectangles. PlacementOf recurses to the topmost object
 * and works back down, carrying the canvas, origin and scale; the rectangle getters read its
 * result. The setters only rewrite stored values, so each query walks the whole parent chain
 * again.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vec3 RectTransform::anchoredPosition3D() const {
    return {_anchoredPosition.x, _anchoredPosition.y, transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vec3& v) {
    _anchoredPosition = Vec2(v.x, v.y);
    Vec3 local = transform().localPosition();
    local.z = v.z;
    transform().SetLocalPosition(local);
}

void RectTransform::SetOffsetMin(const Vec2& v) {
    const Vec2 shift = v - offsetMin();
    _sizeDelta -= shift;
    // Moving the pivot by this share holds the upper-right corner still. With size 100, pivot 0.5
    // and position 0, moving the minimum from -50 to -30 gives size 80 and position 10, and the
    // maximum stays 50.
    _anchoredPosition += shift * (Vec2(1.0F) - _pivot);
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    const Vec2 shift = v - offsetMax();
    _sizeDelta += shift;
    _anchoredPosition += shift * _pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const GameObject* parent = gameObject().parent();
    const float parentSize = parent != nullptr ? PlacementOf(*parent).local.size()[i] : 0.0F;
    // The anchors already supply part of the length: a child stretched over a 400 wide parent
    // needs -100 to become 300. Without a parent that part is zero.
    _sizeDelta[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
}

Rect RectTransform::rect() const {
    return PlacementOf(gameObject()).local;
}

Rect RectTransform::canvasRect() const {
    return PlacementOf(gameObject()).CanvasRect();
}

Canvas* RectTransform::rootCanvas() const {
    return PlacementOf(gameObject()).canvas;
}

void RectTransform::Describe(TypeBuilder& t) {
    t.Field("_anchorMin", &RectTransform::_anchorMin)
        .Field("_anchorMax", &RectTransform::_anchorMax)
        .Field("_pivot", &RectTransform::_pivot)
        .Field("_anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("_sizeDelta", &RectTransform::_sizeDelta);
}

Rect UiPlacement::CanvasRect() const {
    const Vec2 a = origin + local.min() * scale;
    const Vec2 b = origin + local.max() * scale;
    // A negative scale swaps the corners, so the smaller coordinate and the absolute difference
    // keep the size from going negative.
    return Rect{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x),
                std::fabs(b.y - a.y)};
}

UiPlacement PlacementOf(const GameObject& object) {
    UiPlacement parent;
    if (object.parent() != nullptr) {
        parent = PlacementOf(*object.parent());
    }
    // Only the first canvas met from the top becomes the root; one nested below it is placed like
    // an ordinary object.
    if (!parent.underCanvas) {
        if (auto* canvas = object.GetComponent<Canvas>()) {
            const Vec2 size = canvas->size();
            UiPlacement root;
            root.underCanvas = true;
            root.canvas = canvas;
            // The root's origin is its centre, with the local rectangle spread evenly around it,
            // so its lower-left corner falls on canvas point (0, 0).
            root.origin = size * 0.5F;
            root.local = Rect{-size.x * 0.5F, -size.y * 0.5F, size.x, size.y};
            return root;
        }
        return parent;
    }
    const auto* rt = object.GetComponent<RectTransform>();
    if (rt == nullptr) {
        // The parent's placement passes through unchanged, so this object's own scale is not
        // applied.
        return parent;
    }
    const Rect& pr = parent.local;
    const Vec2 span = pr.size() * (rt->anchorMax() - rt->anchorMin());
    const Vec2 size = span + rt->sizeDelta();
    const Vec2 anchorCorner = pr.min() + pr.size() * rt->anchorMin();
    // Anchors 0 to 1 in a 400 wide parent, with sizeDelta -100 and pivot 0.5, give width 300 and a
    // pivot at -200 + 200 = 0.
    const Vec2 pivotInParent = anchorCorner + span * rt->pivot() + rt->anchoredPosition();
    const Vec3 scale3 = object.transform().localScale();

    UiPlacement placed;
    placed.underCanvas = true;
    placed.canvas = parent.canvas;
    // Uses the parent's scale alone: an object's own scale grows it around its pivot without
    // moving the pivot.
    placed.origin = parent.origin + pivotInParent * parent.scale;
    placed.scale = parent.scale * Vec2(scale3.x, scale3.y);
    placed.local = Rect{-size.x * rt->pivot().x, -size.y * rt->pivot().y, size.x, size.y};
    return placed;
}

}  // namespace engine
