/*
 * Turns a loot record into coins placed at an owner's position. The record comes from OnCreate or
 * Init, and CoinsToSpawn scales its count by the bonus. Spawn then spreads the coins over time in
 * a routine, while SpawnImmediate makes them in one loop; both end in SpawnCoin, which picks a
 * random item and sets the coin up.
 */
#include "game/ui/windows/loot/LootSpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "game/autogen/ConfRecords.h"
#include "game/base/Assets.h"
#include "game/base/NullReferenceError.h"
#include "game/configs/Configs.h"
#include "game/race/ScoreRounding.h"
#include "game/ui/windows/LevelFlow.h"

namespace game {

void LootSpawner::Describe(engine::TypeBuilder& t) {
    t.Field("_confPath", &LootSpawner::_confPath)
        .Field("_coinsTarget", &LootSpawner::_coinsTarget)
        .Field("_autoCollect", &LootSpawner::_autoCollect)
        .Field("_lootBuffBonus", &LootSpawner::_lootBuffBonus);
}

Configs& LootSpawner::GameConfigs() {
    ILevelFlow* flow = LevelFlow::CurrentOrNull();
    Configs* configs = flow != nullptr ? flow->GameConfigs() : nullptr;
    if (configs == nullptr) {
        throw NullReferenceError("There is no configuration to spawn loot from");
    }
    return *configs;
}

void LootSpawner::OnCreate() {
    ILevelFlow* flow = LevelFlow::CurrentOrNull();
    // With no level flow or configuration the record stays null, and the overloads without
    // arguments then do nothing.
    if (Configs* configs = flow != nullptr ? flow->GameConfigs() : nullptr) {
        _conf = &configs->Get<ConfLootSpawn>(_confPath);
    }
}

// Keeps the pointer, not a copy, so the record must outlive its use here. The bonus goes back to
// 1, so SetLootBuffBonus has to come after this call.
void LootSpawner::Init(const ConfLootSpawn* conf, LootCoin::MoveTarget coinsTarget) {
    _conf = conf;
    _coinsTarget = coinsTarget;
    _lootBuffBonus = 1.0F;
}

int LootSpawner::CoinsToSpawn(const ConfLootSpawn& conf) const {
    // A count of 5 with a bonus of 0.5 gives 2.5 and so 2 coins; a count of 7 gives 3.5 and so 4.
    // A negative bonus ends at 0.
    return std::max(0, RoundHalfEven(_lootBuffBonus * static_cast<float>(conf.count)));
}

engine::RoutineHandle LootSpawner::Spawn() {
    if (_conf == nullptr) {
        return {};
    }
    return Spawn(*_conf, transform());
}

engine::RoutineHandle LootSpawner::Spawn(const ConfLootSpawn& conf, engine::Transform& owner) {
    if (conf.items.empty()) {
        return {};
    }
    const int coins = std::min(CoinsToSpawn(conf), static_cast<int>(conf.count));
    return StartRoutine(SpawnRoutine(conf.items, coins, &owner.gameObject()));
}

engine::Routine LootSpawner::SpawnRoutine(std::vector<uint32_t> items, int coins,
                                          engine::Ref<engine::GameObject> owner) {
    for (int spawned = 0; spawned < coins; spawned += COINS_COUNT_IN_PART) {
        // Looked up again after each wait, because the owner may be destroyed while the routine is
        // suspended; the remaining coins are then dropped.
        engine::GameObject* from = owner.get();
        if (from == nullptr) {
            co_return;
        }
        SpawnCoin(items, from->transform());
        // The wait follows the last coin too, so 3 coins keep the routine running for about 0.21
        // seconds.
        co_await engine::Seconds{DELAY_AROUND_SPAWN};
    }
}

void LootSpawner::SpawnImmediate() {
    if (_conf != nullptr) {
        SpawnImmediate(*_conf, transform());
    }
}

void LootSpawner::SpawnImmediate(const ConfLootSpawn& conf, engine::Transform& owner) {
    if (conf.items.empty()) {
        return;
    }
    const int coins = CoinsToSpawn(conf);
    for (int i = 0; i < coins; ++i) {
        SpawnCoin(conf.items, owner);
    }
}

LootCoin* LootSpawner::SpawnCoin(const std::vector<uint32_t>& items,
                                 const engine::Transform& owner) {
    // Needs a non-empty list, which both callers check first. Each coin draws its own item, so one
    // drop can mix prefabs.
    const int index = world().random().Range(0, static_cast<int>(items.size()));
    const ConfLootItem& item = GameConfigs().Get<ConfLootItem>(items[static_cast<size_t>(index)]);
    ILevelFlow* flow = LevelFlow::CurrentOrNull();
    engine::Transform* level = flow != nullptr ? flow->LevelTransform() : nullptr;
    LootCoin* coin = Assets::Create(Assets::Load<LootCoin>(item.prefab), level);
    coin->transform().SetPosition(owner.position() + SpawnOffset());
    // Keeps a touch from sending the coin to whoever touched it.
    coin->MoveToPicker = false;
    coin->SetDropDelay(0.0F);
    coin->SetJumpType(LootJumpType::JumpSingle);
    coin->SetMoveTarget(_coinsTarget);
    coin->SetSyncType(SyncCoinsTextType::SESSION);
    coin->SetAutoMove(_autoCollect);
    return coin;
}

}  // namespace game
