#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// What a pointer handler is told. Points are screen pixels with the origin at the lower left
// (the platform layer turns its window coordinates into these).
struct PointerEventData {
    Vec2 position{0.0F};
    Vec2 pressPosition{0.0F};
    Vec2 delta{0.0F};  // since the previous pointer event
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> hit;              // front-most raycast target under the pointer now
    Ref<GameObject> rawPointerPress;  // what was hit when the pointer went down
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> pointerDrag;      // the object that takes the drag
};

// Handlers are components that also implement one or more of these. An event goes to the
// first object, from the hit object up through its parents, with an enabled handler of its
// kind, and then to every such handler on that object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
