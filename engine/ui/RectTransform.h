#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class TypeBuilder;

// The rectangle of a UI object, placed inside its parent's rectangle: the anchors mark a region
// of the parent (0..1 on each axis), the offsets stretch this rectangle from that region, and
// the pivot is the point of the rectangle that anchoredPosition places (relative to the pivot's
// spot within the anchor region). It sits beside the object's Transform: the Transform gives
// the sibling order (later siblings draw in front) and a scale; its local position's z keeps
// the third coordinate of anchoredPosition3D. Rotation plays no part in layout or hit tests.
//
// Rectangles are worked out when asked for, from the root Canvas down, so a change anywhere in
// the chain is seen at once and nothing has to be invalidated.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vec2& anchorMin() const { return _anchorMin; }
    const Vec2& anchorMax() const { return _anchorMax; }
    const Vec2& pivot() const { return _pivot; }
    const Vec2& anchoredPosition() const { return _anchoredPosition; }
    const Vec2& sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(const Vec2& v) { _anchorMin = v; }
    void SetAnchorMax(const Vec2& v) { _anchorMax = v; }
    void SetPivot(const Vec2& v) { _pivot = v; }
    void SetAnchoredPosition(const Vec2& v) { _anchoredPosition = v; }
    void SetSizeDelta(const Vec2& v) { _sizeDelta = v; }

    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vec3& v);

    // Lower-left and upper-right corners relative to the anchor region's corners.
    Vec2 offsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    Vec2 offsetMax() const { return _anchoredPosition + _sizeDelta * (Vec2(1.0F) - _pivot); }
    // Move one corner, keeping the other where it is.
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);
    // Makes the rectangle size long on axis, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own space, relative to its pivot (unscaled).
    Rect rect() const;
    // The rectangle in the root canvas's units, origin at the canvas's lower-left corner,
    // scales of the chain applied. Zero when the object is not under a canvas.
    Rect canvasRect() const;
    // The outermost canvas above (or on) this object; none outside a canvas.
    Canvas* rootCanvas() const;

    static void Describe(TypeBuilder& t);

private:
    Vec2 _anchorMin{0.5F};
    Vec2 _anchorMax{0.5F};
    Vec2 _pivot{0.5F};
    Vec2 _anchoredPosition{0.0F};
    Vec2 _sizeDelta{100.0F};
};

// Where an object's rectangle lands in its root canvas: a point p of the object's own space
// (relative to its pivot) is at origin + p * scale in canvas units.
struct UiPlacement {
    bool underCanvas = false;
    Canvas* canvas = nullptr;
    Vec2 origin{0.0F};
    Vec2 scale{1.0F};
    Rect local;  // the object's own rectangle, relative to its pivot

    Rect CanvasRect() const;
};

// The placement of any object (with or without a RectTransform) in its root canvas. An object
// without a RectTransform shares its parent's rectangle.
UiPlacement PlacementOf(const GameObject& object);

}  // namespace engine
