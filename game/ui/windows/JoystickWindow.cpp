/*
 * Connects a virtual stick to a hint object. A press on the stick hides the hint if it is up, and
 * ShowTutorial can bring it back; whether it is shown is read from the object itself, not from a
 * flag here.
 */
#include "game/ui/windows/JoystickWindow.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void JoystickWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_joystick", &JoystickWindow::_joystick).Field("_tutorial", &JoystickWindow::_tutorial);
}

void JoystickWindow::OnCreate() {
    if (game::Joystick* stick = _joystick.get()) {
        stick->OnPressDown.Subscribe(*this, [this] {
            if (TutorialShown()) {
                HideTutorial();
            }
        });
        stick->StartReleaseTransitions();
    }
}

void JoystickWindow::ShowTutorial() {
    if (engine::GameObject* tutorial = _tutorial.get()) {
        tutorial->SetActive(true);
    }
}

void JoystickWindow::HideTutorial() {
    if (engine::GameObject* tutorial = _tutorial.get()) {
        tutorial->SetActive(false);
    }
}

bool JoystickWindow::TutorialShown() const {
    const engine::GameObject* tutorial = _tutorial.get();
    // A missing hint counts as not shown, matching ShowTutorial and HideTutorial, which then do
    // nothing.
    return tutorial != nullptr && tutorial->activeSelf();
}

}  // namespace game
