/*
 * Lets the first touch by an object tagged "Player" start a timed coin drop, and ignores later
 * ones.
 */
#include "game/ui/windows/loot/LootSpawnTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/resources/TypeRegistry.h"
#include "game/ui/windows/loot/LootSpawner.h"

namespace game {

void LootSpawnTrigger::Describe(engine::TypeBuilder& t) {
    t.Field("_spawner", &LootSpawnTrigger::_spawner);
}

void LootSpawnTrigger::OnTriggerEnter(engine::Collider& other) {
    if (_fired || !other.gameObject().CompareTag("Player")) {
        return;
    }
    // Set before the lookup, so the trigger is spent even when no spawner is found.
    _fired = true;
    LootSpawner* spawner = _spawner ? _spawner.get() : GetComponent<LootSpawner>();
    if (spawner != nullptr) {
        spawner->Spawn();
    }
}

}  // namespace game
