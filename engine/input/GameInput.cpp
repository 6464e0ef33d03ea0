/*
 * Names the game actions and raises the queued ones on each OnInput, swapping two vectors so that
 * the one being looped over doesn't grow when a handler submits.
 */
#include "engine/input/GameInput.h"

#include <utility>

namespace engine {

std::string_view GameActionName(GameAction action) {
    switch (action) {
        case GameAction::Choice1:
            return "Choice1";
        case GameAction::Choice2:
            return "Choice2";
        case GameAction::Choice3:
            return "Choice3";
        case GameAction::Confirm:
            return "Confirm";
        case GameAction::Back:
            return "Back";
    }
    return "?";
}

void GameInput::OnInput(World& /*world*/) {
    // Handlers may submit more; that waits for the next frame.
    std::swap(_queue, _draining);
    for (GameAction action : _draining) {
        OnAction.Raise(action);
    }
    // Left empty for the next swap; its storage is kept for reuse.
    _draining.clear();
}

}  // namespace engine
