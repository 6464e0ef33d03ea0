#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/GameInput.h"
#include "engine/ui/UiServer.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class World;

// The window's size in window coordinates (what mouse events use) and in pixels (what the UI
// lays out in); they differ on a high-density screen.
struct WindowMetrics {
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// What one platform event means to the game.
struct MappedInput {
    enum class Kind : uint8_t { None, Pointer, Action };
    Kind kind = Kind::None;
    PointerInput pointer;
    GameAction action = GameAction::Confirm;
};

// Turns SDL's input events into the game's: the left mouse button and the first finger on
// the screen become the UI's one pointer (pixels, origin at the lower left; the mouse events
// SDL makes up from touches are ignored so a tap counts once); the keys 1, 2, 3, Space,
// Enter and Escape and a game controller's buttons become GameActions. Controllers are opened
// as they are plugged in and closed as they go.
//
//   key / button                    action
//   1, X, d-pad left                Choice1
//   2, Y, d-pad up                  Choice2
//   3, right shoulder, d-pad right  Choice3
//   Space, Enter, A, Start          Confirm
//   Escape, Android back, B, Back   Back
class SdlInputMapper {
public:
    SdlInputMapper() = default;
    ~SdlInputMapper();
    SdlInputMapper(const SdlInputMapper&) = delete;
    SdlInputMapper& operator=(const SdlInputMapper&) = delete;

    MappedInput Map(const SDL_Event& event, const WindowMetrics& window);
    // Maps event and submits the result to the world's UiServer or GameInput (when it has one).
    void Deliver(const SDL_Event& event, const WindowMetrics& window, World& world);

    size_t controllerCount() const { return _controllers.size(); }

private:
    void TrackControllers(const SDL_Event& event);

    std::optional<int64_t> _finger;
    std::vector<_SDL_GameController*> _controllers;
};

}  // namespace engine
