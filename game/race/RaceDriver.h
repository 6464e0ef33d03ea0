#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class TypeBuilder;
}

namespace game {

class Character;
class RaceFinishLine;

// Runs a level's race without the session around it: starts both racers, times them to the
// finish line and ends the race once both are through or the level's time bound is up. Sits
// on the level's root; the headless race and the race tests use it.
class RaceDriver : public engine::Component {
public:
    enum class Winner { None, Player, Bot };

    engine::Ref<Character> Player;
    engine::Ref<Character> Bot;

    static void Describe(engine::TypeBuilder& t);

    void OnStart() override;

    // Both racers to running, then moving, player first. Throws std::logic_error when the
    // template misses a racer or the finish line.
    void StartRace();
    bool started() const { return _started; }
    // Both racers are through, or the time bound has passed.
    bool IsOver() const;
    float Elapsed() const;
    float timeLimit() const { return _timeLimit; }
    std::optional<float> PlayerTime() const { return _playerTime; }
    std::optional<float> BotTime() const { return _botTime; }
    // The first racer through the finish decides the race.
    Winner GetWinner() const { return _winner; }

private:
    void OnCrossed(Character& racer);

    engine::Ref<RaceFinishLine> _finishLine;
    float _timeLimit = 120.0F;
    bool _started = false;
    double _startTime = 0.0;
    std::optional<float> _playerTime;
    std::optional<float> _botTime;
    Winner _winner = Winner::None;
    bool _subscribed = false;
};

}  // namespace game
