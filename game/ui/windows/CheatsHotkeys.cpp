/*
 * Remembers which windows a key press hid, so that a later press can show them again. OnCreate
 * subscribes Toggle to the confirm action and OnDestroy undoes that through the stored token,
 * where 0 means nothing was subscribed.
 */
#include "game/ui/windows/CheatsHotkeys.h"

#include "engine/core/World.h"
#include "engine/input/GameInput.h"
#include "game/ui/UI.h"

namespace game {

void CheatsHotkeys::OnCreate() {
    if (auto* input = world().GetServer<engine::GameInput>()) {
        _inputToken = input->OnAction.Subscribe(*this, [this](engine::GameAction action) {
            if (action == engine::GameAction::Confirm) {
                Toggle();
            }
        });
    }
    world().Destroy(*this);
}

void CheatsHotkeys::OnDestroy() {
    if (auto* input = world().GetServer<engine::GameInput>(); input != nullptr && _inputToken) {
        input->OnAction.Unsubscribe(_inputToken);
    }
}

void CheatsHotkeys::Toggle() {
    // Read before the list is cleared below, so it still tells whether this press hides (0) or
    // brings back.
    const size_t n = windows.size();
    const auto& visible = UI::GetVisibleStack();
    if (!visible.empty()) {
        windows.clear();
    }
    if (n == 0) {
        // The loop walks this copy, not the UI's own stack, which hiding may change.
        windows.assign(visible.begin(), visible.end());
        for (const engine::Ref<Window>& window : windows) {
            if (Window* w = window.get()) {
                w->Hide();
            }
        }
        return;
    }
    for (const engine::Ref<Window>& window : windows) {
        if (Window* w = window.get()) {
            w->Show();
        }
    }
    windows.clear();
}

}  // namespace game
