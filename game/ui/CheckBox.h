#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// A two-state switch: one image while on, another while off. A click flips it (when
// interactable) and raises OnChangeState; SetState changes it quietly.
class CheckBox : public engine::Component {
public:
    engine::Event<bool> OnChangeState;

    void SetState(bool isEnabled);
    void SetInteractable(bool isInteractable);
    bool IsChecked() const { return _isChecked; }
    bool IsInteractable() const { return _isInteractable; }

    void OnStart() override;

    static void Describe(engine::TypeBuilder& t);

private:
    void UpdateView();
    void OnClick();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _activeImage;
    engine::Ref<engine::Image> _inactiveImage;
    bool _isInteractable = true;
    bool _isChecked = true;
};

}  // namespace game
