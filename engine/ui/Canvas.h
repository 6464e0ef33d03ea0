#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TypeBuilder;
class UiServer;

// The root of a UI tree. Its rectangle covers the whole screen in canvas units: the screen
// size divided by a scale factor that makes the reference resolution fit, blending between
// matching the width (match 0) and the height (match 1) on a logarithmic scale. Canvases with
// a higher sorting order draw in front of (and are hit before) those with a lower one; within
// a canvas, draw order is hierarchy order (children after their parent, later siblings after
// earlier ones), front-most last.
class Canvas : public Component {
public:
    const Vec2& referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vec2& v) { _referenceResolution = v; }
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float v) { _matchWidthOrHeight = v; }
    // Distance of the canvas plane from a camera that renders it in screen space.
    float planeDistance() const { return _planeDistance; }
    void SetPlaneDistance(float v) { _planeDistance = v; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int v) { _sortingOrder = v; }
    // The camera object that renders this canvas (the renderer reads it; none: overlay).
    GameObject* worldCamera() const { return _worldCamera.get(); }
    void SetWorldCamera(GameObject* camera) { _worldCamera = camera; }

    float scaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 size() const;
    Vec2 ScreenToCanvasPoint(const Vec2& screen) const { return screen / scaleFactor(); }
    Vec2 CanvasToScreenPoint(const Vec2& canvas) const { return canvas * scaleFactor(); }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder& t);

private:
    Vec2 ScreenSize() const;

    Vec2 _referenceResolution{1080.0F, 1920.0F};
    float _matchWidthOrHeight = 0.5F;
    float _planeDistance = 100.0F;
    int _sortingOrder = 0;
    Ref<GameObject> _worldCamera;
};

}  // namespace engine
