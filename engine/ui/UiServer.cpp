/*
 * Turns pointer input into handler calls, and walks the canvases to build the draw list. Input
 * arrives through the queue drained in OnInput or directly through Dispatch, and both end in Down,
 * Move or Up, which share the single _pointer record. Down picks the press and drag targets, Move
 * starts and continues a drag, and Up decides on the click and clears the press. Raycast and
 * BuildDrawList sort the same canvas list and walk its trees in the same order, so what is drawn
 * in front is also tested as in front.
 */
#include "engine/ui/UiServer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// An enabled component of object that implements I, or none.
template <class I>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (dynamic_cast<I*>(c.get()) != nullptr && c->enabled()) {
            return true;
        }
    }
    return false;
}

// The first object from object up through its parents with a handler of kind I.
template <class I>
GameObject* FindHandler(GameObject* object) {
    for (GameObject* o = object; o != nullptr; o = o->parent()) {
        if (o->activeInHierarchy() && HasHandler<I>(*o)) {
            return o;
        }
    }
    return nullptr;
}

// Calls every handler of kind I on target; each runs guarded like any engine callback.
template <class I, class F>
void Execute(World& world, GameObject* target, const char* where, F&& call) {
    if (target == nullptr) {
        return;
    }
    // A handler may destroy the target, so the loop checks this reference before touching the
    // component list again.
    const Ref<GameObject> alive(target);
    // By index over what is there now: a handler may add components.
    const size_t count = target->components().size();
    for (size_t i = 0; i < count && alive && i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        auto* handler = dynamic_cast<I*>(c);
        if (handler == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        world.Guard(where, c, [&] { call(*handler); });
    }
}

// Nested canvases are reached while walking the root canvas's tree. Raycast and BuildDrawList skip
// them as starting points, or their objects would be visited twice.
bool UnderAnotherCanvas(const Canvas& canvas) {
    for (const GameObject* o = canvas.gameObject().parent(); o != nullptr; o = o->parent()) {
        if (o->GetComponent<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

// Depth-first in draw order; hit ends as the last (front-most) target containing p.
void RaycastTree(GameObject& object, const Vec2& p, GameObject*& hit) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const auto& c : object.components()) {
        // Returning here leaves out the object's own graphics and its whole subtree, while a hit
        // found earlier behind it stands.
        if (auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            group != nullptr && group->enabled() && !group->blocksRaycasts) {
            // Only this group is consulted here: a child group that ignores its parents is
            // rare enough in this game not to be worth the walk.
            return;
        }
    }
    bool placed = false;
    UiPlacement placement;
    for (const auto& c : object.components()) {
        auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (graphic == nullptr || !graphic->enabled() || !graphic->raycastTarget()) {
            continue;
        }
        // The placement depends on the object, not the graphic, so it is worked out at most once,
        // and only if there is a raycast target.
        if (!placed) {
            placement = PlacementOf(object);
            placed = true;
        }
        if (placement.CanvasRect().Contains(p)) {
            hit = &object;
            break;
        }
    }
    // Children come after their parent and later siblings after earlier ones, each overwriting
    // hit. With a panel and a button on it both under p, the button wins.
    for (const auto& child : object.children()) {
        RaycastTree(*child, p, hit);
    }
}

void DrawTree(const GameObject& object, const Canvas& canvas, float scale, float alpha,
              std::vector<UiDrawItem>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // Groups are read before any graphic is emitted, so a group also fades its own object. As
    // alpha is passed by value, siblings are unaffected. Groups of 0.5 inside 0.5 give 0.25; if
    // the inner one ignores its parents, it gives 0.5.
    for (const auto& c : object.components()) {
        if (auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            group != nullptr && group->enabled()) {
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        }
    }
    for (const auto& c : object.components()) {
        auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (graphic == nullptr || !graphic->enabled()) {
            continue;
        }
        const Rect r = PlacementOf(object).CanvasRect();
        Color color = graphic->color();
        color.a *= alpha;
        // Canvas units become screen pixels here: at scale 2, a rectangle at x 10 with width 50 is
        // drawn at x 20 with width 100.
        out.push_back(UiDrawItem{graphic, &canvas,
                                 Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale},
                                 color});
    }
    for (const auto& child : object.children()) {
        DrawTree(*child, canvas, scale, alpha, out);
    }
}

}  // namespace

UiServer::UiServer(World& world) : _world(world) {
    // Both buffers are reserved because OnInput swaps them, so each takes its turn as the queue.
    _queue.reserve(16);
    _draining.reserve(16);
}

UiServer::~UiServer() = default;

void UiServer::AddCanvas(Canvas& canvas) {
    // A canvas listed twice would be drawn twice.
    for (const Ref<Canvas>& c : _canvases) {
        if (c.get() == &canvas) {
            return;
        }
    }
    _canvases.emplace_back(&canvas);
}

void UiServer::RemoveCanvas(Canvas& canvas) {
    // Also drops references whose canvas is gone.
    std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void UiServer::AddLayoutGroup(HorizontalLayoutGroup& group) {
    for (const auto& g : _layoutGroups) {
        if (g.get() == &group) {
            return;
        }
    }
    _layoutGroups.emplace_back(&group);
}

void UiServer::RemoveLayoutGroup(HorizontalLayoutGroup& group) {
    std::erase_if(_layoutGroups, [&](const auto& g) { return !g || g.get() == &group; });
}

// Insertion sort: stable, in place, and the list is short and nearly always sorted already.
void UiServer::SortCanvases() {
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    for (size_t i = 1; i < _canvases.size(); ++i) {
        // The strict comparison leaves canvases of equal order as they stand. Orders 2, 0, 1
        // become 0, 2, 1 and then 0, 1, 2.
        for (size_t j = i; j > 0 && _canvases[j - 1]->sortingOrder() > _canvases[j]->sortingOrder();
             --j) {
            std::swap(_canvases[j - 1], _canvases[j]);
        }
    }
}

GameObject* UiServer::Raycast(const Vec2& screenPoint) {
    SortCanvases();
    // Walks from the highest sorting order down and stops at the first canvas with a hit. The
    // point is converted for each canvas, as each has its own units.
    for (size_t i = _canvases.size(); i-- > 0;) {
        Canvas* canvas = _canvases[i].get();
        if (canvas == nullptr || !canvas->isActiveAndEnabled() || UnderAnotherCanvas(*canvas)) {
            continue;
        }
        GameObject* hit = nullptr;
        RaycastTree(canvas->gameObject(), canvas->ScreenToCanvasPoint(screenPoint), hit);
        if (hit != nullptr) {
            return hit;
        }
    }
    return nullptr;
}

void UiServer::BuildDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    SortCanvases();
    for (const Ref<Canvas>& c : _canvases) {
        if (c && c->isActiveAndEnabled() && !UnderAnotherCanvas(*c)) {
            DrawTree(c->gameObject(), *c, c->scaleFactor(), 1.0F, out);
        }
    }
}

void UiServer::ArrangeLayouts() {
    std::erase_if(_layoutGroups, [](const auto& g) { return !g; });
    // Indexing with a fresh size each round keeps the loop valid if an Arrange call adds to the
    // list.
    for (size_t i = 0; i < _layoutGroups.size(); ++i) {
        if (HorizontalLayoutGroup* g = _layoutGroups[i].get(); g && g->isActiveAndEnabled()) {
            g->Arrange();
        }
    }
}

void UiServer::OnInput(World&) {
    // Handlers may queue more input; that waits for the next frame.
    std::swap(_queue, _draining);
    for (const PointerInput& input : _draining) {
        Dispatch(input);
    }
    _draining.clear();
}

void UiServer::OnLateUpdate(World&) {
    ArrangeLayouts();
}

void UiServer::Dispatch(const PointerInput& input) {
    switch (input.action) {
        case PointerAction::Down:
            Down(input.position);
            break;
        case PointerAction::Move:
            Move(input.position);
            break;
        case PointerAction::Up:
            Up(input.position);
            break;
    }
}

// Starts a new press and settles its targets. The press and drag targets are looked up separately,
// so a button can take the press while a parent takes the drag.
void UiServer::Down(const Vec2& position) {
    if (_pointer.pressed) {
        Up(_pointer.position);  // a lost release: finish the old press first
    }
    _pointer = PointerEventData{};
    _pointer.position = position;
    _pointer.pressPosition = position;
    _pointer.pressed = true;
    _pointer.eligibleForClick = true;
    GameObject* hit = Raycast(position);
    _pointer.hit = hit;
    _pointer.rawPointerPress = hit;
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    Execute<IPointerDownHandler>(_world, press, "OnPointerDown",
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(_pointer); });
    // Without a down handler the click handler becomes the press target, so objects that only
    // handle clicks can still be clicked.
    if (press == nullptr) {
        press = FindHandler<IPointerClickHandler>(hit);
    }
    _pointer.pointerPress = press;
    _pointer.pointerDrag = FindHandler<IDragHandler>(hit);
}

void UiServer::Move(const Vec2& position) {
    // Must come before the position is overwritten, or delta would be zero.
    _pointer.delta = position - _pointer.position;
    _pointer.position = position;
    // With nothing pressed, a move only updates the object under the pointer.
    if (!_pointer.pressed) {
        _pointer.hit = Raycast(position);
        return;
    }
    GameObject* drag = _pointer.pointerDrag.get();
    // With no drag target the click stays eligible however far the pointer moves, as long as it is
    // released over the pressed object.
    if (drag == nullptr) {
        return;
    }
    // Measured from the press point, not the last position, so slow movement adds up. At the
    // default threshold of 10, moving by (6, 8) is exactly 10 and starts the drag.
    if (!_pointer.dragging && glm::length(position - _pointer.pressPosition) >= dragThreshold) {
        _pointer.dragging = true;
        Execute<IBeginDragHandler>(_world, drag, "OnBeginDrag",
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(_pointer); });
        // A drag taken by something other than the pressed object cancels the press.
        if (GameObject* press = _pointer.pointerPress.get(); press != drag) {
            Execute<IPointerUpHandler>(_world, press, "OnPointerUp",
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
            _pointer.pointerPress = nullptr;
            _pointer.rawPointerPress = nullptr;
        }
        _pointer.eligibleForClick = false;
    }
    // The move that starts a drag also delivers its first OnDrag. The reference is checked again
    // because OnBeginDrag may have destroyed the target.
    if (_pointer.dragging && _pointer.pointerDrag) {
        Execute<IDragHandler>(_world, _pointer.pointerDrag.get(), "OnDrag",
                              [&](IDragHandler& h) { h.OnDrag(_pointer); });
    }
}

void UiServer::Up(const Vec2& position) {
    if (!_pointer.pressed) {
        return;
    }
    // The release may arrive at a new position; passing it through Move first lets that last
    // stretch start or continue a drag, which can cancel the click.
    if (position != _pointer.position) {
        Move(position);
    }
    GameObject* hit = Raycast(position);
    _pointer.hit = hit;
    GameObject* press = _pointer.pointerPress.get();
    Execute<IPointerUpHandler>(_world, press, "OnPointerUp",
                               [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    // A click needs the release to resolve to the object that was pressed, still alive after
    // OnPointerUp, and no drag in between.
    if (press != nullptr && _pointer.pointerPress && press == clickTarget &&
        _pointer.eligibleForClick) {
        Execute<IPointerClickHandler>(_world, press, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(_pointer); });
    }
    if (_pointer.dragging && _pointer.pointerDrag) {
        Execute<IEndDragHandler>(_world, _pointer.pointerDrag.get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(_pointer); });
    }
    // Position and hit are kept, so the next Move still has a position to measure its delta from.
    _pointer.pressed = false;
    _pointer.dragging = false;
    _pointer.eligibleForClick = false;
    _pointer.pointerPress = nullptr;
    _pointer.rawPointerPress = nullptr;
    _pointer.pointerDrag = nullptr;
}

}  // namespace engine
