#include "app/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/render/GlRenderServer.h"
#include "engine/ui/UiServer.h"

namespace app {

namespace {

engine::WindowMetrics MetricsOf(SDL_Window* window) {
    engine::WindowMetrics m;
    SDL_GetWindowSize(window, &m.windowWidth, &m.windowHeight);
    SDL_GL_GetDrawableSize(window, &m.pixelWidth, &m.pixelHeight);
    return m;
}

// The canvas follows the window; a desktop window has no notch, so all of it is safe.
void UpdateScreen(engine::World& world, SDL_Window* window) {
    if (auto* ui = world.GetServer<engine::UiServer>()) {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        ui->SetScreen({w, h, {0.0F, 0.0F, static_cast<float>(w), static_cast<float>(h)}});
    }
}

void NotifyWindowEvent(engine::World& world, SDL_Window* window, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreen(world, window);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.NotifyFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            world.NotifyFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            world.NotifyPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            world.NotifyPause(false);
            break;
        default:
            break;
    }
}

// Seconds a frame should last on the window's display: its refresh period, 60 Hz when the
// display does not say.
double FramePeriod(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return 1.0 / mode.refresh_rate;
    }
    return 1.0 / 60.0;
}

}  // namespace

WindowLoop::WindowLoop(GameHost& host, engine::GlRenderServer& window)
    : _host(host),
      _window(window.window()),
      _controllers(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0),
      _overlay(host, window),
      _frequency(static_cast<double>(SDL_GetPerformanceFrequency())),
      _last(SDL_GetPerformanceCounter()) {
    UpdateScreen(host.world(), _window);
}

WindowLoop::~WindowLoop() {
    if (_controllers) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Window events become the game's application notifications; input events go through the
// mapper to the UI's pointer and the game's actions, unless the overlay took them.
bool WindowLoop::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            return false;
        }
        if (_overlay.HandleEvent(event)) {
            continue;
        }
        _input.Deliver(event, MetricsOf(_window), _host.world());
        if (event.type == SDL_WINDOWEVENT) {
            NotifyWindowEvent(_host.world(), _window, event.window);
        }
    }
    return true;
}

bool WindowLoop::Frame() {
    bool running = PumpEvents();
    const Uint64 now = SDL_GetPerformanceCounter();
    const auto dt = static_cast<float>(static_cast<double>(now - _last) / _frequency);
    _last = now;
    // The frame is drawn and shown by the render back end in the world's Render stage; the
    // swap waits for the display's refresh where vsync is on.
    running = running && _host.Step(_fixedFrameTime.value_or(std::min(dt, 0.25F)));
    if (SDL_GL_GetSwapInterval() == 0) {
        // No vsync: sleep the rest of the display's refresh period instead.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / _frequency;
        const double left = FramePeriod(_window) - spent;
        if (left > 0.001) {
            SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
    }
    return running;
}

void RunInWindow(GameHost& host, engine::GlRenderServer& window) {
    WindowLoop loop(host, window);
    if (host.Start()) {
        while (loop.Frame()) {
        }
    }
}

}  // namespace app
