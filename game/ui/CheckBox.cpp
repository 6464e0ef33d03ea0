#include "game/ui/CheckBox.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "game/base/NullReferenceError.h"

namespace game {

void CheckBox::Describe(engine::TypeBuilder& t) {
    t.Field("_button", &CheckBox::_button)
        .Field("_activeImage", &CheckBox::_activeImage)
        .Field("_inactiveImage", &CheckBox::_inactiveImage)
        .Field("_isInteractable", &CheckBox::_isInteractable)
        .Field("_isChecked", &CheckBox::_isChecked);
}

void CheckBox::OnStart() {
    if (!_button) {
        throw NullReferenceError("CheckBox of '" + name() + "' has no button");
    }
    _button->onClick.Subscribe([this] { OnClick(); });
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
    if (!_activeImage || !_inactiveImage || !_button) {
        throw NullReferenceError("CheckBox of '" + name() + "' is missing its button or images");
    }
    _activeImage->gameObject().SetActive(_isChecked);
    _inactiveImage->gameObject().SetActive(!_isChecked);
    _button->SetInteractable(_isInteractable);
    _button->SetTargetGraphic(_isChecked ? _activeImage.get() : _inactiveImage.get());
}

void CheckBox::OnClick() {
    if (!_isInteractable) {
        return;
    }
    _isChecked = !_isChecked;
    UpdateView();
    OnChangeState.Raise(_isChecked);
}

}  // namespace game
