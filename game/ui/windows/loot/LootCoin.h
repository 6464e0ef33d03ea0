#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/ui/windows/SyncCoinsTextType.h"
#include "game/ui/windows/loot/LootBase.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

class CoinsCounterWindow;

// A coin: a pick-up that flies into the coin counter and, on arrival, adds what it is worth
// to the session's earned coins, refreshes the counter and plays "coins_collect".
class LootCoin : public LootBase {
public:
    enum class MoveTarget : int32_t { PLAYER = 0, COUNTER = 1 };

    static void Describe(engine::TypeBuilder& t);

    void OnStart() override;

    // Sets the coin up before it starts: where it flies, which count the counter shows, and
    // how it enters (doJump: a single hop, or onGround: two hops down to the ground).
    void Init(MoveTarget target, SyncCoinsTextType syncType, bool doJump, bool onGround,
              float delay, bool autoMove);

    MoveTarget target() const { return _target; }
    void SetMoveTarget(MoveTarget target) { _target = target; }
    SyncCoinsTextType syncType() const { return _syncType; }
    void SetSyncType(SyncCoinsTextType type) { _syncType = type; }
    int32_t coinAmount() const { return _coinAmount; }
    void SetCoinAmount(int32_t amount) { _coinAmount = amount; }
    // The player's racer, for a PLAYER coin; none otherwise.
    engine::Transform* PlayerTransform() const;

private:
    void Credit(CoinsCounterWindow* counter);

    MoveTarget _target = MoveTarget::COUNTER;
    SyncCoinsTextType _syncType = SyncCoinsTextType::ALL;
    int32_t _coinAmount = 1;
    engine::Ref<engine::GameObject> _player;
};

}  // namespace game
