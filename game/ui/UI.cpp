/*
 * Keeps the window controller in per-world storage, so a lookup resolves against the world that is
 * current at the time of the call.
 */
#include "game/ui/UI.h"

#include "engine/core/World.h"
#include "game/base/Assets.h"

namespace game {

void UI::LoadController() {
    // Taken by reference: the assignment below must fill the world's own slot, or the next call
    // would create another controller.
    engine::Ref<WindowsController>& controller = engine::World::Current().Local<State>().controller;
    if (!controller) {
        controller = Assets::CreateImmortal<WindowsController>("Main/Windows");
    }
    controller->Init();
}

WindowsController& UI::Controller() {
    WindowsController* controller = ControllerOrNull();
    if (controller == nullptr) {
        throw NullReferenceError("The window controller is not loaded (UI.Init)");
    }
    return *controller;
}

WindowsController* UI::ControllerOrNull() {
    engine::World* world = engine::World::CurrentOrNull();
    return world != nullptr ? world->Local<State>().controller.get() : nullptr;
}

}  // namespace game
