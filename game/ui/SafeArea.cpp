/*
 * Turns the UI server's safe area into panel anchors, skipping the work when the area equals the
 * last one applied. Without a UI server a default ScreenInfo stands in.
 */
#include "game/ui/SafeArea.h"

#include "engine/core/World.h"
#include "engine/ui/UiServer.h"

namespace game {

namespace {

engine::ScreenInfo ScreenOf(const engine::World& world) {
    const auto* server = world.GetServer<engine::UiServer>();
    return server != nullptr ? server->screen() : engine::ScreenInfo{};
}

}  // namespace

void SafeArea::Refresh() {
    const engine::Rect area = GetSafeArea();
    if (area != LastSafeArea) {
        ApplySafeArea(area);
    }
}

engine::Rect SafeArea::GetSafeArea() const {
    return ScreenOf(world()).safeArea;
}

void SafeArea::ApplySafeArea(const engine::Rect& r) {
    LastSafeArea = r;
    const engine::ScreenInfo screen = ScreenOf(world());
    if (screen.width <= 0 || screen.height <= 0) {
        return;  // no screen to fit to (yet): the anchors stay as they are
    }
    const engine::Vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
    // Dividing by the screen size gives fractions: on a 1000 by 2000 screen, an area at (0, 100)
    // sized 1000 by 1800 gives anchors (0, 0.05) and (1, 0.95).
    Panel->SetAnchorMin(engine::Vec2(r.x, r.y) / size);
    Panel->SetAnchorMax(engine::Vec2(r.x + r.width, r.y + r.height) / size);
}

}  // namespace game
