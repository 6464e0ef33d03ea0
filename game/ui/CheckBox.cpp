/*
 * Keeps a checked flag and an interactable flag and shows them through two images and a button.
 * Changes from code and from clicks both end in UpdateView, which derives the whole view from the
 * flags.
 */
#include "game/ui/CheckBox.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void CheckBox::Describe(engine::TypeBuilder& t) {
    t.Field("_button", &CheckBox::_button)
        .Field("_activeImage", &CheckBox::_activeImage)
        .Field("_inactiveImage", &CheckBox::_inactiveImage)
        .Field("_isInteractable", &CheckBox::_isInteractable)
        .Field("_isChecked", &CheckBox::_isChecked);
}

void CheckBox::OnStart() {
    _button->onClick.Subscribe(*this, [this] { OnClick(); });
    UpdateView();
}

void CheckBox::SetState(bool isEnabled) {
    _isChecked = isEnabled;
    UpdateView();
}

void CheckBox::SetInteractable(bool isInteractable) {
    _isInteractable = isInteractable;
    UpdateView();
}

void CheckBox::UpdateView() {
    _activeImage->gameObject().SetActive(_isChecked);
    _inactiveImage->gameObject().SetActive(!_isChecked);
    _button->SetInteractable(_isInteractable);
    // The button's target graphic follows whichever image is now showing.
    _button->SetTargetGraphic(_isChecked ? &*_activeImage : &*_inactiveImage);
}

void CheckBox::OnClick() {
    if (!_isInteractable) {
        return;
    }
    _isChecked = !_isChecked;
    UpdateView();
    // Raised last, so a listener that calls IsChecked() already sees the new state.
    OnChangeState.Raise(_isChecked);
}

}  // namespace game
