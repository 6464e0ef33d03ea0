#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class TypeBuilder;
}  // namespace engine

namespace game {

class Level;

// The finish line: a trigger volume inside the level template that reports every racer
// entering it to its level. Anything without a Character is ignored.
class FinishTrigger : public engine::Component {
public:
    static void Describe(engine::TypeBuilder&) {}

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    Level* level() const { return _level.get(); }

private:
    engine::Ref<Level> _level;
};

}  // namespace game
