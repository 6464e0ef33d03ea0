#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
class TypeBuilder;
}  // namespace engine

namespace game {

// Drops the coins of the LootSpawner beside it the first time the player runs through its
// trigger volume; the bot passes through without a coin.
class LootSpawnTrigger : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnTriggerEnter(engine::Collider& other) override;

    bool fired() const { return _fired; }

private:
    bool _fired = false;
};

}  // namespace game
