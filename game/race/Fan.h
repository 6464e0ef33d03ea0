#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class TypeBuilder;
}  // namespace engine

namespace game {

class Character;

// A zone that lifts flying racers: every physics step each flyer inside rises by the fan's
// power times the step. Racers in other actions are left alone.
class Fan : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnFixedUpdate() override;

    float fanPower() const { return _fanPower; }
    // Racers inside, once per collider of theirs that is inside, in order of entry.
    const std::vector<engine::Ref<Character>>& objectsInZone() const { return _objectsInZone; }

private:
    // Kept out of line: every fan is asked every step, and most have no one inside.
    [[gnu::noinline]] void LiftThoseInZone();

    float _fanPower = 5.0F;
    std::vector<engine::Ref<Character>> _objectsInZone;
};

}  // namespace game
