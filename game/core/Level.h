#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/EnumLevelResult.h"

namespace engine {
class Transform;
class TypeBuilder;
}  // namespace engine

namespace game {

class Character;
class FinishTrigger;
class Session;

// The root of every level template: the player's racer and the bot, how far each has come
// (straight-line distance from its start over the player's start-to-finish distance, not
// clamped), the leader, and the result, which the first racer in the finish decides. The
// screens open only where the window framework is up, so a level also races without them
// (the headless race).
class Level : public engine::Component {
public:
    engine::Event<EnumLevelResult> OnEnded;
    engine::Ref<Character> Player;
    engine::Ref<Character> Bot;

    static void Describe(engine::TypeBuilder& t);

    void OnUpdate() override;

    // The session that built the level earns its coins; none in a headless race.
    void SetSession(Session* session);

    // Camera on the player (START), both racers running, start positions and the distance to
    // the finish taken. std::logic_error for a template without racers or FinishTrigger.
    void Init();
    void Play();
    // The first call decides; later ones (the second racer) change nothing.
    void FinishLevel(Character& finishedCharacter);
    void Victory();
    void Lose();
    void EndLevel(EnumLevelResult result);

    bool IsEnded() const { return _isEnded; }
    bool GameOver() const { return _gameOver; }
    float PlayerProgress() const { return _playerProgress; }
    float BotProgress() const { return _botProgress; }
    // The player only when strictly ahead.
    Character* Leader() const;
    FinishTrigger* Finish() const { return _finish.get(); }
    float MaxDistance() const { return _maxDistance; }
    engine::Transform* GetPlayerTransform() const;

private:
    void MeasureProgress();

    engine::Ref<Session> _session;
    engine::Ref<FinishTrigger> _finish;
    float _maxDistance = 0.0F;
    engine::Vec3 _playerStartPosition{0.0F};
    engine::Vec3 _botStartPosition{0.0F};
    float _playerProgress = 0.0F;
    float _botProgress = 0.0F;
    bool _isEnded = false;
    bool _gameOver = false;
};

}  // namespace game
