#include "game/ui/UI.h"

#include "game/base/Assets.h"

namespace game {

void UI::LoadController() {
    if (!_controller) {
        _controller = Assets::CreateImmortal<WindowsController>("Main/Windows");
    }
    _controller->Init();
}

WindowsController& UI::Controller() {
    WindowsController* controller = _controller.get();
    if (controller == nullptr) {
        throw NullReferenceError("The window controller is not loaded (UI.Init)");
    }
    return *controller;
}

}  // namespace game
