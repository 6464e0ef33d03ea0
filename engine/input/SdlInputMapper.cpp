/*
 * Turns SDL events into pointer input for the UI server and actions for GameInput. Deliver is the
 * way through: it first updates the open controllers, then lets Map translate the event, and
 * submits the result to the server that takes its kind. Map carries state between calls, the
 * finger being followed, so it needs to see the events in the order they came.
 */
#include "engine/input/SdlInputMapper.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {

MappedInput Pointer(PointerAction action, Vec2 position) {
    MappedInput m;
    m.kind = MappedInput::Kind::Pointer;
    m.pointer = {action, position};
    return m;
}

MappedInput Action(GameAction action) {
    MappedInput m;
    m.kind = MappedInput::Kind::Action;
    m.action = action;
    return m;
}

// Window coordinates (origin upper left) to UI pixels (origin lower left).
Vec2 FromWindow(int x, int y, const WindowMetrics& w) {
    // Window units and pixels differ on high-density displays. With an 800x600 window of 1600x1200
    // pixels, the point (100, 50) becomes (200, 1100). A window size of zero falls back to a scale
    // of 1 rather than dividing by it.
    const float sx = w.windowWidth > 0 ? static_cast<float>(w.pixelWidth) / w.windowWidth : 1.0F;
    const float sy = w.windowHeight > 0 ? static_cast<float>(w.pixelHeight) / w.windowHeight : 1.0F;
    return {static_cast<float>(x) * sx,
            static_cast<float>(w.pixelHeight) - static_cast<float>(y) * sy};
}

// Touch coordinates are fractions of the window, origin upper left.
Vec2 FromTouch(float x, float y, const WindowMetrics& w) {
    // A touch at y 0.25 in a window 1200 pixels high lands at 900 from the bottom.
    return {x * static_cast<float>(w.pixelWidth), (1.0F - y) * static_cast<float>(w.pixelHeight)};
}

// Goes by keycode, so the keyboard layout decides which key counts; the keypad digits and Enter
// have codes of their own.
std::optional<GameAction> KeyAction(SDL_Keycode key) {
    switch (key) {
        case SDLK_1:
        case SDLK_KP_1:
            return GameAction::Choice1;
        case SDLK_2:
        case SDLK_KP_2:
            return GameAction::Choice2;
        case SDLK_3:
        case SDLK_KP_3:
            return GameAction::Choice3;
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return GameAction::Confirm;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return GameAction::Back;
        default:
            return std::nullopt;
    }
}

// The D-pad's left, up and right stand for the choices 1, 2 and 3; a button not listed gives
// nothing.
std::optional<GameAction> ButtonAction(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GameAction::Choice1;
        case SDL_CONTROLLER_BUTTON_Y:
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GameAction::Choice2;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GameAction::Choice3;
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
            return GameAction::Confirm;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return GameAction::Back;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Closes the controllers that were still connected; those removed earlier were closed in
// TrackControllers.
SdlInputMapper::~SdlInputMapper() {
    for (SDL_GameController* c : _controllers) {
        SDL_GameControllerClose(c);
    }
}

// An event of no interest gives a default MappedInput, which Deliver passes to neither server.
MappedInput SdlInputMapper::Map(const SDL_Event& event, const WindowMetrics& window) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report touches as mouse events under this id. The finger cases handle
            // touches, so without this test one tap would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return {};
            }
            return Pointer(
                event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                FromWindow(event.button.x, event.button.y, window));
        case SDL_MOUSEMOTION:
            // Movement counts only while the left button is held, so hovering sends nothing.
            if (event.motion.which == SDL_TOUCH_MOUSEID ||
                (event.motion.state & SDL_BUTTON_LMASK) == 0) {
                return {};
            }
            return Pointer(PointerAction::Move, FromWindow(event.motion.x, event.motion.y, window));
        case SDL_FINGERDOWN:
            if (_finger) {
                return {};  // one pointer: further fingers are not followed
            }
            _finger = event.tfinger.fingerId;
            return Pointer(PointerAction::Down,
                           FromTouch(event.tfinger.x, event.tfinger.y, window));
        case SDL_FINGERMOTION:
            // An empty _finger equals no id, so movement is dropped when no finger is followed,
            // just like that of a second finger.
            if (_finger != event.tfinger.fingerId) {
                return {};
            }
            return Pointer(PointerAction::Move,
                           FromTouch(event.tfinger.x, event.tfinger.y, window));
        case SDL_FINGERUP:
            if (_finger != event.tfinger.fingerId) {
                return {};
            }
            // Frees the place for the next finger put down; one already resting on the screen
            // stays ignored until it is lifted and put down again.
            _finger.reset();
            return Pointer(PointerAction::Up, FromTouch(event.tfinger.x, event.tfinger.y, window));
        case SDL_KEYDOWN:
            // A held key sends repeated key-down events; only the first becomes an action.
            if (event.key.repeat != 0) {
                return {};
            }
            if (const auto action = KeyAction(event.key.keysym.sym)) {
                return Action(*action);
            }
            return {};
        case SDL_CONTROLLERBUTTONDOWN:
            if (const auto action = ButtonAction(event.cbutton.button)) {
                return Action(*action);
            }
            return {};
        default:
            return {};
    }
}

// SDL sends button events only for opened controllers, so each one is opened when it appears. The
// which field is a device index when one is added but an instance id when it is removed, hence the
// two different lookups.
void SdlInputMapper::TrackControllers(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
            if (std::find(_controllers.begin(), _controllers.end(), c) == _controllers.end()) {
                _controllers.push_back(c);
            } else {
                SDL_GameControllerClose(c);  // opened twice: keep one reference
            }
        }
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_GameController* c = SDL_GameControllerFromInstanceID(event.cdevice.which);
        const auto it = std::find(_controllers.begin(), _controllers.end(), c);
        // The lookup gives null for a controller that isn't open, and only one listed here is
        // closed, so each open is paired with a single close.
        if (c != nullptr && it != _controllers.end()) {
            SDL_GameControllerClose(c);
            _controllers.erase(it);
        }
    }
}

// Input is only submitted here, not acted on; GameInput raises its actions later, in OnInput. If
// the world lacks the matching server, the input is dropped.
void SdlInputMapper::Deliver(const SDL_Event& event, const WindowMetrics& window, World& world) {
    TrackControllers(event);
    const MappedInput mapped = Map(event, window);
    if (mapped.kind == MappedInput::Kind::Pointer) {
        if (auto* ui = world.GetServer<UiServer>()) {
            ui->Submit(mapped.pointer);
        }
    } else if (mapped.kind == MappedInput::Kind::Action) {
        if (auto* input = world.GetServer<GameInput>()) {
            input->Submit(mapped.action);
        }
    }
}

}  // namespace engine
