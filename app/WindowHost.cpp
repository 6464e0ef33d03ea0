#include "app/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/render/GlRenderServer.h"
#include "engine/ui/UiServer.h"

namespace app {

namespace {

// The mouse stands in for a finger; the UI wants pixels from the lower left.
void SubmitPointer(engine::World& world, SDL_Window* window, engine::PointerAction action, int x,
                   int y) {
    auto* ui = world.GetServer<engine::UiServer>();
    if (ui == nullptr) {
        return;
    }
    int windowW = 0;
    int windowH = 0;
    int pixelW = 0;
    int pixelH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window, &pixelW, &pixelH);
    const float sx = windowW > 0 ? static_cast<float>(pixelW) / static_cast<float>(windowW) : 1.0F;
    const float sy = windowH > 0 ? static_cast<float>(pixelH) / static_cast<float>(windowH) : 1.0F;
    ui->Submit(
        {action,
         {static_cast<float>(x) * sx, static_cast<float>(pixelH) - static_cast<float>(y) * sy}});
}

void UpdateScreen(engine::World& world, SDL_Window* window) {
    if (auto* ui = world.GetServer<engine::UiServer>()) {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        ui->SetScreen({w, h, {0.0F, 0.0F, static_cast<float>(w), static_cast<float>(h)}});
    }
}

// Window events become the game's application notifications and pointer input.
bool PumpEvents(engine::World& world, SDL_Window* window) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            return false;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            SubmitPointer(world, window, engine::PointerAction::Down, event.button.x,
                          event.button.y);
        } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
            SubmitPointer(world, window, engine::PointerAction::Up, event.button.x, event.button.y);
        } else if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK) != 0) {
            SubmitPointer(world, window, engine::PointerAction::Move, event.motion.x,
                          event.motion.y);
        }
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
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
    }
    return true;
}

}  // namespace

void RunInWindow(GameHost& host, engine::GlRenderServer& window) {
    SDL_Window* sdl = window.window();
    UpdateScreen(host.world(), sdl);
    if (!host.Start()) {
        return;
    }
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    while (running) {
        running = PumpEvents(host.world(), sdl);
        const Uint64 now = SDL_GetPerformanceCounter();
        const auto dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        // The frame is drawn and shown by the render back end in the world's Render stage.
        running = running && host.Step(std::min(dt, 0.25F));
    }
}

}  // namespace app
