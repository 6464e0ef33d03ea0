#pragma once

#include "engine/core/Ref.h"
#include "game/ui/Window.h"
#include "game/ui/windows/widgets/Joystick.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// An alternative control screen ("UI/Windows/JoystickWindow") that the level flow does not
// open: a virtual stick and a tutorial hint that the first press hides.
class JoystickWindow final : public ParameterlessWindow {
public:
    game::Joystick* Joystick() const { return _joystick.get(); }
    void ShowTutorial();
    void HideTutorial();
    bool TutorialShown() const;

    void OnCreate() override;

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Ref<game::Joystick> _joystick;
    engine::Ref<engine::GameObject> _tutorial;
};

}  // namespace game
