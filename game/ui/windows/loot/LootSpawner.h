#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/ui/windows/loot/LootCoin.h"

namespace engine {
class Transform;
class TypeBuilder;
}  // namespace engine

namespace game {

class ConfLootSpawn;
class Configs;

// Drops the coins of a loot record around an object, one every DELAY_AROUND_SPAWN seconds or
// all at once. The scene's objects say when (a trigger on the track, a chest); nothing in
// code does.
class LootSpawner : public engine::Component {
public:
    static constexpr int COINS_COUNT_IN_PART = 1;
    static constexpr float DELAY_AROUND_SPAWN = 0.07F;

    static void Describe(engine::TypeBuilder& t);

    // Looks the record at _confPath up in the game's configuration (none without one).
    void OnCreate() override;

    void Init(const ConfLootSpawn* conf, LootCoin::MoveTarget coinsTarget);
    // A routine that spawns the coins one step at a time; its handle lets a caller wait.
    engine::RoutineHandle Spawn();
    engine::RoutineHandle Spawn(const ConfLootSpawn& conf, engine::Transform& owner);
    void SpawnImmediate();
    void SpawnImmediate(const ConfLootSpawn& conf, engine::Transform& owner);

    // The coins a record gives with the current bonus: count x bonus, halves to even.
    int CoinsToSpawn(const ConfLootSpawn& conf) const;
    virtual engine::Vec3 SpawnOffset() const { return engine::Vec3(0.0F); }

    const ConfLootSpawn* conf() const { return _conf; }
    float lootBuffBonus() const { return _lootBuffBonus; }
    void SetLootBuffBonus(float bonus) { _lootBuffBonus = bonus; }
    bool autoCollect() const { return _autoCollect; }

private:
    // The routine keeps its own copy of the item list: the record may go before it ends.
    engine::Routine SpawnRoutine(std::vector<uint32_t> items, int coins,
                                 engine::Ref<engine::GameObject> owner);
    LootCoin* SpawnCoin(const std::vector<uint32_t>& items, const engine::Transform& owner);
    static Configs& GameConfigs();

    std::string _confPath = "@loot/poor_spawn_coins";
    LootCoin::MoveTarget _coinsTarget = LootCoin::MoveTarget::COUNTER;
    bool _autoCollect = true;
    float _lootBuffBonus = 1.0F;
    const ConfLootSpawn* _conf = nullptr;
};

}  // namespace game
