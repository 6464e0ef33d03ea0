/*
 * Runs a coin from its setup to its payout. The target, the jump and the delay have to be set
 * before OnStart, which picks the flight's goal and hands over to BaseStart for the spin and the
 * drop. The inherited OnTaken event then leads to Credit, which pays the session, refreshes the
 * counter and plays the sound.
 */
#include "game/ui/windows/loot/LootCoin.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "game/sound/Sound.h"
#include "game/ui/UI.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/LevelFlow.h"

namespace game {

namespace {
constexpr const char* kCollectSound = "coins_collect";
}

void LootCoin::Describe(engine::TypeBuilder& t) {
    LootBase::Describe(t);
    t.Field("_target", &LootCoin::_target)
        .Field("_syncType", &LootCoin::_syncType)
        .Field("_coinAmount", &LootCoin::_coinAmount);
}

void LootCoin::Init(MoveTarget target, SyncCoinsTextType syncType, bool doJump, bool onGround,
                    float delay, bool autoMove) {
    _target = target;
    _syncType = syncType;
    // onGround wins over doJump: with both set the coin makes the two ground hops, not the single
    // one.
    SetJumpType(onGround ? LootJumpType::JumpOnGround
                         : (doJump ? LootJumpType::JumpSingle : LootJumpType::None));
    SetDropDelay(delay);
    SetAutoMove(autoMove);
}

engine::Transform* LootCoin::PlayerTransform() const {
    engine::GameObject* player = _player.get();
    return player != nullptr ? &player->transform() : nullptr;
}

void LootCoin::OnStart() {
    CoinsCounterWindow* counter =
        UI::HasController() ? UI::GetOrCreateWindow<CoinsCounterWindow>() : nullptr;
    if (_target == MoveTarget::PLAYER) {
        // Such a coin only knows where the player is; what it should do with it is open.
        if (ILevelFlow* flow = LevelFlow::CurrentOrNull()) {
            if (engine::Transform* player = flow->PlayerTransform()) {
                _player = &player->gameObject();
            }
        }
        return;
    }
    // Subscribing comes before BaseStart, so the listener is in place before the drop and flight
    // begin. Without a UI controller the coin still starts, but its arrival credits nothing.
    if (counter != nullptr) {
        SetTargetType(MoveTargetType::UI);
        SetTarget(counter->CoinFlyTarget() != nullptr ? &counter->CoinFlyTarget()->transform()
                                                      : nullptr);
        engine::Ref<CoinsCounterWindow> window = counter;
        OnTaken.Subscribe(*this, [this, window] { Credit(window.get()); });
    }
    BaseStart();
}

void LootCoin::Credit(CoinsCounterWindow* counter) {
    // An amount of zero or less adds nothing, yet the counter refresh and the sound still follow.
    if (_coinAmount > 0) {
        if (ILevelFlow* flow = LevelFlow::CurrentOrNull()) {
            flow->AddEarnedCoins(_coinAmount);
        }
    }
    // A counter gone in mid-flight still leaves the coin credited, once.
    if (counter != nullptr) {
        counter->SyncCoinsCounter(_syncType, false);
    }
    // A world without the sound catalogue (a tool, a test) collects in silence.
    if (Sound::Manager() != nullptr) {
        Sound::Play(kCollectSound);
    }
}

}  // namespace game
