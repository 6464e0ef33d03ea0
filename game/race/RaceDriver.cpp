/*
 * StartRace sets both racers running and starts the clock, and the finish line's event then brings
 * each crossing to OnCrossed, which stores the time and settles the winner. Crossings before the
 * start or past the limit are dropped, so the winner stays None when nobody arrives in time.
 */
#include "game/race/RaceDriver.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"
#include "game/race/RaceFinishLine.h"

namespace game {

void RaceDriver::Describe(engine::TypeBuilder& t) {
    t.Field("Player", &RaceDriver::Player)
        .Field("Bot", &RaceDriver::Bot)
        .Field("_finishLine", &RaceDriver::_finishLine)
        .Field("_timeLimit", &RaceDriver::_timeLimit);
}

void RaceDriver::OnStart() {
    // StartRace calls this too, so the flag keeps a crossing from being handled twice.
    if (_finishLine && !_subscribed) {
        _finishLine->OnCrossed.Subscribe(*this, [this](Character& c) { OnCrossed(c); });
        _subscribed = true;
    }
}

void RaceDriver::StartRace() {
    // Checked before anything changes, so a failed start leaves both racers as they were.
    if (!Player || !Bot || !_finishLine) {
        throw std::logic_error("the race needs a player, a bot and a finish line");
    }
    OnStart();
    Player->SetAction(CharacterAction::Running);
    Bot->SetAction(CharacterAction::Running);
    for (Character* racer : {Player.get(), Bot.get()}) {
        if (CharacterMovement* movement = racer->Movement()) {
            movement->StartMoving();
        }
    }
    _started = true;
    _startTime = time().time;
}

bool RaceDriver::IsOver() const {
    if (!_started) {
        return false;
    }
    return (_playerTime && _botTime) || Elapsed() >= _timeLimit;
}

float RaceDriver::Elapsed() const {
    // Subtracted as doubles and narrowed afterwards, so a long-running clock doesn't coarsen the
    // race time.
    return _started ? static_cast<float>(time().time - _startTime) : 0.0F;
}

void RaceDriver::OnCrossed(Character& racer) {
    // A crossing at exactly the limit still counts.
    if (!_started || Elapsed() > _timeLimit) {
        return;
    }
    const bool isPlayer = &racer == Player.get();
    if (!isPlayer && &racer != Bot.get()) {
        return;
    }
    std::optional<float>& slot = isPlayer ? _playerTime : _botTime;
    slot = Elapsed();
    if (_winner == Winner::None) {
        _winner = isPlayer ? Winner::Player : Winner::Bot;
    }
}

}  // namespace game
