/*
 * Passes window events to the developer overlay, or in a build without VARNOLT_DEVUI leaves the
 * pointer null and reports each event as not taken.
 */
#include "app/OverlayHost.h"

#include "app/GameHost.h"

#ifdef VARNOLT_DEVUI
#include "engine/devui/DevOverlay.h"
#include "game/devui/GamePanels.h"
#else
namespace engine {
// The unique_ptr's deleter, used by the destructor below, needs a complete type even when the
// pointer stays null.
class DevOverlay {};  // never made in this build
}  // namespace engine
#endif

namespace app {

#ifdef VARNOLT_DEVUI

OverlayHost::OverlayHost(GameHost& host, engine::GlRenderServer& window)
    : _overlay(std::make_unique<engine::DevOverlay>(window, host.world(), host.game().registry(),
                                                    host.options().allocationCount)) {
    game::AddGamePanels(*_overlay);
    _overlay->SetVisible(host.options().overlay);
}

bool OverlayHost::HandleEvent(const SDL_Event& event) {
    return _overlay->HandleEvent(event);
}

#else

OverlayHost::OverlayHost(GameHost&, engine::GlRenderServer&) {}

bool OverlayHost::HandleEvent(const SDL_Event&) {
    return false;
}

#endif

OverlayHost::~OverlayHost() = default;

}  // namespace app
