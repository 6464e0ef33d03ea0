#pragma once

#include <optional>

#include <SDL.h>

#include "app/GameHost.h"
#include "app/OverlayHost.h"
#include "engine/input/SdlInputMapper.h"

namespace engine {
class GlRenderServer;
}

namespace app {

// The game in the GL render back end's window, one frame at a time: window events go to the
// developer overlay first (where the build has one), then become input and application
// notifications; frames follow the wall clock.
class WindowLoop {
public:
    WindowLoop(GameHost& host, engine::GlRenderServer& window);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // One frame after the host started: the events waiting, then the step. False once the
    // game should stop.
    bool Frame();
    OverlayHost& overlay() { return _overlay; }
    // Steps every frame by this much game time instead of the time the frame really took, so
    // a test's frames move the game the same amount however busy the machine is.
    void UseFixedFrameTime(float seconds) { _fixedFrameTime = seconds; }

private:
    bool PumpEvents();

    GameHost& _host;
    SDL_Window* _window;
    bool _controllers;
    engine::SdlInputMapper _input;
    OverlayHost _overlay;
    double _frequency;
    Uint64 _last = 0;
    std::optional<float> _fixedFrameTime;
};

// Runs the game in the window until it quits or the frames run out.
void RunInWindow(GameHost& host, engine::GlRenderServer& window);

}  // namespace app
