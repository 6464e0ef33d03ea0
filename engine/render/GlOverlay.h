#pragma once

namespace engine {

class World;
struct WindowSize;

// Something drawn over the finished frame of the GL back end, after the game's UI and before
// the frame is captured or shown: a developer tool's interface. It is called with the window's
// context current and owns whatever GL state it sets.
class GlOverlay {
public:
    virtual ~GlOverlay() = default;
    virtual void DrawOverlay(World& world, const WindowSize& size) = 0;
};

}  // namespace engine
