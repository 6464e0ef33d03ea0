#pragma once

#include <memory>

typedef union SDL_Event SDL_Event;

namespace engine {
class DevOverlay;
class GlRenderServer;
}  // namespace engine

namespace app {

class GameHost;

// The developer overlay of a game window, in the builds that have one (VARNOLT_DEVUI); in the
// others it is nothing and lets every event through.
class OverlayHost {
public:
    OverlayHost(GameHost& host, engine::GlRenderServer& window);
    ~OverlayHost();
    OverlayHost(const OverlayHost&) = delete;
    OverlayHost& operator=(const OverlayHost&) = delete;

    // True when the overlay took the event and the game must not act on it.
    bool HandleEvent(const SDL_Event& event);
    // None in a build without the overlay.
    engine::DevOverlay* overlay() const { return _overlay.get(); }

private:
    std::unique_ptr<engine::DevOverlay> _overlay;
};

}  // namespace app
