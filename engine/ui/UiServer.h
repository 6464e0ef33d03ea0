#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Server.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class HorizontalLayoutGroup;
class World;

// The screen the UI is laid out for, in pixels; the safe area is the part not covered by
// notches and system bars. Headless runs keep the default, a portrait phone screen.
struct ScreenInfo {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0.0F, 0.0F, 1080.0F, 1920.0F};
};

enum class PointerAction : uint8_t { Down, Move, Up };

struct PointerInput {
    PointerAction action = PointerAction::Down;
    Vec2 position{0.0F};  // screen pixels, origin at the lower left
};

// One thing the UI pass draws, in draw order (back to front): the graphic, its rectangle in
// screen pixels and its colour with the canvas groups' alpha applied.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    Rect screenRect;
    Color color{1.0F};
};

// The UI's input and layout service. It keeps one pointer (a mouse or the first touch):
// pointer input queued by the platform is dispatched in the input stage, or at once through
// Dispatch. A press goes to the front-most raycast target under the pointer: canvases by
// sorting order, then hierarchy order within a canvas (later siblings and children in front).
// Canvas groups that do not block raycasts let the pointer through their subtree. Moving
// further than dragThreshold pixels while pressed starts a drag; a drag cancels the click.
// Layout groups are arranged in the late update. Steady-state dispatch and the draw walk
// allocate nothing.
class UiServer : public Server {
public:
    explicit UiServer(World& world);
    ~UiServer() override;
    UiServer(const UiServer&) = delete;
    UiServer& operator=(const UiServer&) = delete;
    ServerStage stage() const override { return ServerStage::Ui; }

    const ScreenInfo& screen() const { return _screen; }
    void SetScreen(const ScreenInfo& screen) { _screen = screen; }
    float dragThreshold = 10.0F;

    void Submit(const PointerInput& input) { _queue.push_back(input); }
    // Dispatches at once, as if the input had come through the queue.
    void Dispatch(const PointerInput& input);
    const PointerEventData& pointer() const { return _pointer; }

    // The front-most raycast target at a screen point; none when nothing is hit.
    GameObject* Raycast(const Vec2& screenPoint);
    // Every drawn graphic, back to front, into out (cleared first).
    void BuildDrawList(std::vector<UiDrawItem>& out);
    void ArrangeLayouts();

    void OnInput(World& world) override;
    void OnLateUpdate(World& world) override;

    // Kept by the components themselves as they are enabled and disabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddLayoutGroup(HorizontalLayoutGroup& group);
    void RemoveLayoutGroup(HorizontalLayoutGroup& group);

private:
    void SortCanvases();
    void Down(const Vec2& position);
    void Move(const Vec2& position);
    void Up(const Vec2& position);

    World& _world;
    ScreenInfo _screen;
    std::vector<PointerInput> _queue;
    std::vector<PointerInput> _draining;
    std::vector<Ref<Canvas>> _canvases;  // root canvases, kept sorted back to front
    std::vector<Ref<HorizontalLayoutGroup>> _layoutGroups;
    PointerEventData _pointer;
};

}  // namespace engine
