#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/WindowsController.h"

namespace game {

// The static way to the one window controller of the current world. Init() creates it from
// "Main/Windows" (kept across scene unloading) the first time in a world, and (re)initialises
// it every time. Each world keeps its own controller.
class UI {
public:
    static void Init() { LoadController(); }
    static void LoadController();

    // The controller; throws NullReferenceError before Init().
    static WindowsController& Controller();
    static bool HasController() { return ControllerOrNull() != nullptr; }

    // None before Init().
    static engine::Canvas* Canvas() {
        WindowsController* controller = ControllerOrNull();
        return controller != nullptr ? controller->Canvas() : nullptr;
    }
    static const WindowsController::WindowList& GetVisibleStack() {
        return Controller().GetVisibleStack();
    }
    static void HideVisibleStack() { Controller().HideVisibleStack(); }
    // Runs the routine on the controller's object, which outlives every window.
    static engine::RoutineHandle StartRoutine(engine::Routine routine) {
        return Controller().StartRoutine(std::move(routine));
    }

    template <class T>
    static T* GetOrCreateWindow() {
        return Controller().GetOrCreateWindow<T>();
    }
    template <class T>
    requires std::derived_from<T, ParameterlessWindow>
    static T* ShowWindow() { return Controller().ShowWindow<T>(); }
    template <class T, class... A>
    requires(sizeof...(A) > 0 &&
             std::derived_from<T, ParameterWindow<A...>>) static T* ShowWindow(const A&... args) {
        return Controller().ShowWindow<T, A...>(args...);
    }
    template <class T>
    requires std::derived_from<T, ParameterlessWindow>
    static void CloseWindow() { Controller().CloseWindow<T>(); }

private:
    struct State {
        engine::Ref<WindowsController> controller;
    };
    static WindowsController* ControllerOrNull();
};

}  // namespace game
