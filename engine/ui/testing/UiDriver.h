#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class RectTransform;
class UiServer;
class World;

// An element the driver was asked for that cannot be found or cannot be pressed.
class UiDriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Operates the UI the way a player does: it turns an element's rectangle centre into a screen
// point and feeds pointer input to the world's UiServer, which hit-tests and dispatches as
// for real input. So a covered or blocked element does not receive the press, and whatever
// is in front of it does. Input is dispatched at once; step the world afterwards for
// anything that waits for a frame.
//
// Paths name objects by their names, "MainWindow/PlayButton": the first segment is looked for
// depth-first under the active canvases, front-most canvas first; the rest is a child path
// from there. Only active objects count.
class UiDriver {
public:
    explicit UiDriver(World& world);

    // The active RectTransform at path, or none.
    RectTransform* Find(std::string_view path) const;
    // Like Find, but throws UiDriverError naming the path when it is missing or inactive.
    RectTransform& Get(std::string_view path) const;
    bool IsShown(std::string_view path) const { return Find(path) != nullptr; }

    // The screen point at the centre of the element's rectangle.
    Vec2 ScreenPointOf(std::string_view path) const;
    // What a press at the element's centre would hit (to check nothing covers it).
    GameObject* HitAt(std::string_view path) const;

    void Click(std::string_view path);
    void PointerDown(std::string_view path);
    void PointerUp(std::string_view path);
    // Presses at the element's centre, moves by canvasOffset (canvas units) in steps moves
    // and releases there.
    void Drag(std::string_view path, const Vec2& canvasOffset, int steps = 4);
    // Presses at the element's centre, moves to a point at fraction (0..1 on each axis) of
    // the target element's rectangle, and optionally releases.
    void DragTo(std::string_view path, std::string_view target, const Vec2& fraction, int steps = 4,
                bool release = true);

    void PressAt(const Vec2& screen);
    void MoveTo(const Vec2& screen);
    void ReleaseAt(const Vec2& screen);
    void ClickAt(const Vec2& screen);

    // The screen point at fraction (0..1 on each axis) of the element's rectangle.
    Vec2 ScreenPointAt(std::string_view path, const Vec2& fraction) const;

private:
    UiServer& server() const;

    World& _world;
};

}  // namespace engine
