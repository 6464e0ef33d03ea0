/*
 * Turns button clicks and choice keys into the racer's action and paints the chosen button. A
 * click calls SetView with the button's index, and a key presses the button of its number. Showing
 * subscribes to both, remembers the racer and the unselected colour and starts with action 0;
 * hiding ends the subscriptions.
 */
#include "game/ui/windows/SwitchWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/GameInput.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void SwitchWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_buttons", &SwitchWindow::_buttons);
}

engine::Button* SwitchWindow::ButtonAt(size_t index) const {
    return index < _buttons.size() ? _buttons[index].get() : nullptr;
}

engine::Image* SwitchWindow::ImageOf(size_t index) const {
    engine::Button* button = ButtonAt(index);
    return button != nullptr ? button->gameObject().GetComponent<engine::Image>() : nullptr;
}

void SwitchWindow::OnShow(const Character& character) {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        if (engine::Button* button = _buttons[i].get()) {
            const int index = static_cast<int>(i);
            _clickTokens.push_back(
                button->onClick.Subscribe(*this, [this, index] { SetView(index); }));
        }
    }
    if (auto* input = world().GetServer<engine::GameInput>(); input != nullptr && !_inputToken) {
        _inputToken = input->OnAction.Subscribe(*this, [this](engine::GameAction action) {
            // The action's numeric value serves as the button index. Actions after Choice3 are
            // ignored, as are indices that have no button.
            const auto index = static_cast<size_t>(action);
            if (action <= engine::GameAction::Choice3 && IsVisible()) {
                if (engine::Button* button = ButtonAt(index)) {
                    button->Press();
                }
            }
        });
    }
    // The window only holds the racer to call it; the racer is the level's.
    _character = const_cast<Character*>(&character);
    if (engine::Image* first = ImageOf(0)) {
        // Must be read before SetView paints button 0, or green would become the colour given back
        // to the unselected buttons.
        _startColor = first->color();
    }
    SetView(0);
}

void SwitchWindow::OnHidden() {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        if (engine::Button* button = _buttons[i].get()) {
            // Empty entries in _buttons get no token, so tokens do not line up with button
            // indices; each button is offered the whole list.
            for (uint64_t token : _clickTokens) {
                button->onClick.Unsubscribe(token);
            }
        }
    }
    _clickTokens.clear();
    if (auto* input = world().GetServer<engine::GameInput>(); input != nullptr && _inputToken) {
        input->OnAction.Unsubscribe(_inputToken);
    }
    _inputToken = 0;
}

void SwitchWindow::SetView(int index) {
    _character->SetAction(static_cast<Character::Action>(index));
    SetActionButton(index);
}

// Resets every button's image before painting the chosen one; a negative index, or one past the
// last button, leaves none highlighted.
void SwitchWindow::SetActionButton(int index) {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        if (engine::Image* image = ImageOf(i)) {
            image->SetColor(_startColor);
        }
    }
    if (index >= 0) {
        if (engine::Image* image = ImageOf(static_cast<size_t>(index))) {
            image->SetColor(kCurrentColor);
        }
    }
}

}  // namespace game
