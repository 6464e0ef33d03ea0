#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/race/CharacterAction.h"

namespace engine {
class TypeBuilder;
}

namespace game {

class CharacterMovement;
class CharacterScore;
class CharacterView;

// A racer: the player's or the bot's. It ties together the movement and the score on its own
// object and the view below it, and is the one way to change the racer's action.
class Character : public engine::Component {
public:
    using Action = CharacterAction;

    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;
    void OnStart() override;

    Action GetAction() const { return _action; }
    // Stores the action and passes it to the view (its outfit) and to the movement.
    void SetAction(Action action);

    CharacterMovement* Movement() const { return _movement.get(); }
    CharacterScore* Score() const { return _score.get(); }
    CharacterView* View() const { return _view.get(); }

private:
    engine::Ref<CharacterMovement> _movement;
    engine::Ref<CharacterScore> _score;
    engine::Ref<CharacterView> _view;
    Action _action = Action::Running;
};

}  // namespace game
