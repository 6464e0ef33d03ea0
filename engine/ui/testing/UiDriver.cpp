/*
 * Operates the UI by element path, as a player's pointer would. A path is resolved to a shown
 * element, then to a screen point, and the pointer actions go to UiServer::Dispatch, so hit
 * testing, drag threshold and click rules apply as for real input. Dispatch runs at once, so
 * handlers have been called by the time a method returns. Apart from Find, which returns null, a
 * path that leads to no shown element raises UiDriverError.
 */
#include "engine/ui/testing/UiDriver.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServer.h"

namespace engine {

namespace {

// "Menu/Play" splits into "Menu" here and "Play" in Rest; a path without a slash is all first
// segment, with an empty rest.
std::string_view FirstSegment(std::string_view path) {
    const size_t slash = path.find('/');
    return slash == std::string_view::npos ? path : path.substr(0, slash);
}

std::string_view Rest(std::string_view path) {
    const size_t slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
}

// The active object at path below (or at) object, searching the first segment depth-first.
GameObject* Search(GameObject& object, std::string_view first, std::string_view rest) {
    if (!object.activeInHierarchy()) {
        return nullptr;
    }
    if (object.name() == first) {
        if (rest.empty()) {
            return &object;
        }
        // When the rest is not found here, or is inactive, the search goes on into the children,
        // so "Row/Buy" can still match a later Row that has an active Buy.
        if (Transform* t = object.transform().Find(rest);
            t != nullptr && t->gameObject().activeInHierarchy()) {
            return &t->gameObject();
        }
    }
    for (const auto& child : object.children()) {
        if (GameObject* found = Search(*child, first, rest)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

UiDriver::UiDriver(World& world) : _world(world) {}

UiServer& UiDriver::server() const {
    UiServer* s = _world.GetServer<UiServer>();
    if (s == nullptr) {
        throw UiDriverError("The world has no UiServer");
    }
    return *s;
}

RectTransform* UiDriver::Find(std::string_view path) const {
    // Front-most canvases first, like the pointer.
    std::vector<Canvas*> canvases = _world.FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    for (size_t i = canvases.size(); i-- > 0;) {
        if (GameObject* found = Search(canvases[i]->gameObject(), FirstSegment(path), Rest(path))) {
            // An object without a RectTransform does not end the search; the next canvas is tried.
            if (auto* rt = found->GetComponent<RectTransform>()) {
                return rt;
            }
        }
    }
    return nullptr;
}

RectTransform& UiDriver::Get(std::string_view path) const {
    RectTransform* rt = Find(path);
    if (rt == nullptr) {
        throw UiDriverError("No shown UI element at '" + std::string(path) + "'");
    }
    return *rt;
}

Vec2 UiDriver::ScreenPointAt(std::string_view path, const Vec2& fraction) const {
    RectTransform& rt = Get(path);
    const UiPlacement placed = PlacementOf(rt.gameObject());
    if (placed.canvas == nullptr) {
        throw UiDriverError("UI element '" + std::string(path) + "' is not under a canvas");
    }
    const Rect r = placed.CanvasRect();
    // The fraction runs from the rectangle's minimum corner: with x 100 and width 200, 0.25 gives
    // x 150 in canvas units, which is then converted to screen pixels.
    return placed.canvas->CanvasToScreenPoint(r.min() + r.size() * fraction);
}

Vec2 UiDriver::ScreenPointOf(std::string_view path) const {
    return ScreenPointAt(path, Vec2(0.5F));
}

// Returns whatever is front-most at the element's centre, which may be a child or something
// covering it.
GameObject* UiDriver::HitAt(std::string_view path) const {
    return server().Raycast(ScreenPointOf(path));
}

void UiDriver::PressAt(const Vec2& screen) {
    server().Dispatch({PointerAction::Down, screen});
}
void UiDriver::MoveTo(const Vec2& screen) {
    server().Dispatch({PointerAction::Move, screen});
}
void UiDriver::ReleaseAt(const Vec2& screen) {
    server().Dispatch({PointerAction::Up, screen});
}

void UiDriver::ClickAt(const Vec2& screen) {
    // Press and release share one point, so Up sees no movement and no drag can start.
    PressAt(screen);
    ReleaseAt(screen);
}

void UiDriver::Click(std::string_view path) {
    ClickAt(ScreenPointOf(path));
}
void UiDriver::PointerDown(std::string_view path) {
    PressAt(ScreenPointOf(path));
}
void UiDriver::PointerUp(std::string_view path) {
    ReleaseAt(ScreenPointOf(path));
}

void UiDriver::Drag(std::string_view path, const Vec2& canvasOffset, int steps) {
    RectTransform& rt = Get(path);
    const Canvas* canvas = rt.rootCanvas();
    const Vec2 from = ScreenPointOf(path);
    const Vec2 to = from + canvas->CanvasToScreenPoint(canvasOffset);
    PressAt(from);
    // Fewer than one step counts as one, which also avoids dividing by zero.
    const int n = steps < 1 ? 1 : steps;
    for (int i = 1; i <= n; ++i) {
        // Evenly spaced moves: 16 pixels in 4 steps go to 4, 8, 12 and 16, so with a threshold of
        // 10 the drag begins on the third.
        MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
    }
    ReleaseAt(to);
}

void UiDriver::DragTo(std::string_view path, std::string_view target, const Vec2& fraction,
                      int steps, bool release) {
    // Both points are fixed before the press, so anything its handlers move does not alter the
    // route.
    const Vec2 from = ScreenPointOf(path);
    const Vec2 to = ScreenPointAt(target, fraction);
    PressAt(from);
    const int n = steps < 1 ? 1 : steps;
    for (int i = 1; i <= n; ++i) {
        MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
    }
    // Without the release the pointer stays down at the target until ReleaseAt or PointerUp, or
    // until a new press, which finishes the old one first.
    if (release) {
        ReleaseAt(to);
    }
}

}  // namespace engine
