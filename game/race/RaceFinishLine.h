#pragma once

#include <vector>
#include "engine/core/Component.h"

#include "engine/core/Event.h"

namespace engine {
class Collider;
}

namespace game {

class Character;

// The finish line as the headless race sees it: reports every racer that reaches it, each
// once. The level's own finish logic sits beside it on the same object.
class RaceFinishLine : public engine::Component {
public:
    engine::Event<Character&> OnCrossed;

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    std::vector<const Character*> _crossed;
};

}  // namespace game
