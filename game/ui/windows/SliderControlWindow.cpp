/*
 * Connects the slider in the template to the window's button click. OnShow needs the control that
 * OnCreate found, and OnHidden ends the subscription OnShow made.
 */
#include "game/ui/windows/SliderControlWindow.h"

#include "engine/core/GameObject.h"

namespace game {

void SliderControlWindow::OnCreate() {
    if (engine::Transform* control = transform().Find("View/SliderControl")) {
        _control = control->gameObject().GetComponent<SliderControl>();
    }
}

void SliderControlWindow::OnShow(const std::vector<uint32_t>& states) {
    _control->SetControlStates(states);
    // Drops the subscription of an earlier showing, so one choice is not reported twice.
    _control->OnSelectedState.Unsubscribe(_selectedToken);
    _selectedToken = _control->OnSelectedState.Subscribe(
        *this, [this](uint32_t state) { OnSelectedStateHandler(state); });
}

void SliderControlWindow::OnHidden() {
    if (SliderControl* control = _control.get()) {
        control->OnSelectedState.Unsubscribe(_selectedToken);
    }
    _selectedToken = 0;
}

void SliderControlWindow::OnSelectedStateHandler(uint32_t /*state*/) {
    OnButtonClicked();
}

}  // namespace game
