/*
 * Finds the button and label by child path when created, then routes clicks to the stored handler.
 * The handler is looked up at click time, so it may be set or replaced after OnCreate.
 */
#include "game/ui/SkipButton.h"

#include "engine/core/GameObject.h"
#include "game/base/NullReferenceError.h"

namespace game {

void SkipButton::OnCreate() {
    if (engine::Transform* b = transform().Find("Button")) {
        _button = b->gameObject().GetComponent<engine::Button>();
    }
    if (engine::Transform* t = transform().Find("Button/Text")) {
        _text = t->gameObject().GetComponent<engine::Text>();
    }
    if (_button) {
        _button->onClick.Subscribe(*this, [this] { OnClick(); });
    }
}

void SkipButton::OnClick() {
    if (!_callback) {
        throw NullReferenceError("SkipButton '" + name() +
                                 "' was clicked before a handler was set");
    }
    _callback();
}

// Both children must have been found by OnCreate before this runs.
void SkipButton::SetViewActive(bool active) {
    _button->gameObject().SetActive(active);
    _text->gameObject().SetActive(active);
}

}  // namespace game
