#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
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

    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    CharacterAction switchAction() const { return _switchAction; }
    float switchDelay() const { return _switchDelay; }

private:
    // A racer waiting for its switch: due once the world's scaled clock reaches `due`, on a
    // frame after the one it entered in (the timing a routine's wait would give).
    struct Pending {
        engine::Ref<Character> racer;
        CharacterAction action = CharacterAction::Running;
        double due = 0.0;
        int64_t enteredFrame = 0;
    };

    // The switches that are due, in entry order. A zone with no one waiting rests its update
    // and wakes it on an entry.
    [[gnu::noinline]] void SwitchThoseDue();

    CharacterAction _switchAction = CharacterAction::Running;
    float _switchDelay = 0.0F;
    // Kept in a list of the zone's own, not in routines: a switch must not cost an allocation.
    std::vector<Pending> _pending;
};

}  // namespace game
