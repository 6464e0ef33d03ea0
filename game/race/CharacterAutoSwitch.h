#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/race/CharacterAction.h"

namespace engine {
class Collider;
class TypeBuilder;
}  // namespace engine

namespace game {

class Character;

// A switch zone: how the bot changes its action. Every racer entering the volume is given
// the zone's action once the delay has passed; the delay sets how early or late it reacts.
// Levels place these on the bot's course only.
class CharacterAutoSwitch : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnTriggerEnter(engine::Collider& other) override;

    CharacterAction switchAction() const { return _switchAction; }
    float switchDelay() const { return _switchDelay; }

private:
    engine::Routine SwitchAfterDelay(engine::Ref<Character> racer, CharacterAction action,
                                     float delay);

    CharacterAction _switchAction = CharacterAction::Running;
    float _switchDelay = 0.0F;
};

}  // namespace game
