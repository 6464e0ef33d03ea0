#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class TypeBuilder;
}  // namespace engine

namespace game {

class LootSpawner;

// Drops the coins of a LootSpawner (its own, unless it names one further down the track) the
// first time the player runs through its trigger volume; the bot passes through without a
// coin.
class LootSpawnTrigger : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnTriggerEnter(engine::Collider& other) override;

    bool fired() const { return _fired; }

private:
    engine::Ref<LootSpawner> _spawner;
    bool _fired = false;
};

}  // namespace game
