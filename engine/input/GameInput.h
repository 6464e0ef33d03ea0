#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Server.h"

namespace engine {

// What a key, a pad button or a screen's own buttons can ask of the game, independent of the
// device: the three choices (the racer's actions on the switch screen), confirm and back.
enum class GameAction : uint8_t { Choice1, Choice2, Choice3, Confirm, Back };

std::string_view GameActionName(GameAction action);

// Publishes the game-level input of the frame to whatever screen binds it. The platform
// submits actions as they arrive; they are raised in the input stage, in arrival order, so
// a handler runs at the same point of the frame as the UI's pointer handlers.
class GameInput : public Server {
public:
    ServerStage stage() const override { return ServerStage::Ui; }

    void Submit(GameAction action) { _queue.push_back(action); }
    Event<GameAction> OnAction;

    void OnInput(World& world) override;

private:
    std::vector<GameAction> _queue;
    std::vector<GameAction> _draining;
};

}  // namespace engine
