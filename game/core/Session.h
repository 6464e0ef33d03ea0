#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/EnumLevelResult.h"
#include "game/ui/windows/LevelFlow.h"

namespace engine {
class GameObject;
}

namespace game {

class Level;

// Runs the levels one after another: builds the level the player's progress points at under
// "LevelHolder", launches it on the play action, turns its end into progress and events, keeps
// the coins earned in it, and builds the next (or the same) level when the result screen is
// done. It is the level flow of its world (LevelFlow) while it lives.
class Session : public engine::Component, public ILevelFlow {
public:
    static constexpr const char* kObjectName = "Session";
    static constexpr const char* kHolderName = "LevelHolder";

    engine::Event<> OnLevelStarted;
    engine::Event<EnumLevelResult> OnLevelEnded;
    engine::Event<> OnLevelSkip;

    // A new scene object "Session" with a Session on it.
    static Session& Create();

    void OnCreate() override;
    void OnDestroy() override;

    game::Level* Level() const { return _level.get(); }
    engine::GameObject* LevelHolder() const { return _levelHolder.get(); }

    // Starts the level-building routine; its first part (up to the wait of one frame) runs at
    // once. A level id without a template stops it after the clear: no level is shown.
    void CreateLevel();
    // Starts a routine that runs the building routine to its end, then launches.
    void CreateAndLaunchLevel();

    void LaunchLevel() override;
    void BuildLevel() override;
    void Restart() override;
    void SkipLevel() override;

    void AddEarnedCoins(int amount) override;
    int EarnedCoins() const override { return _earnedCoinsAmount; }
    void MultiplyEarnedCoins(int multiplier) override;
    // Into the inventory as COIN; a negative count puts nothing in. Back to 0 either way.
    void SaveEarnedCoins() override;

    bool HasLevel() const override { return _level.get() != nullptr; }
    float PlayerProgress() const override;
    float BotProgress() const override;
    int CompletedLevels() const override;
    engine::Transform* LevelTransform() const override;
    engine::Transform* PlayerTransform() const override;
    // The game root's configuration, the buff catalogue and the player progress's level
    // reward; none before start-up has them.
    Configs* GameConfigs() override;
    const BuffSettings* GameBuffs() const override;
    LevelReward* LevelRewardState() override;
    TimeRewards* GameTimeRewards() override;

private:
    engine::Routine BuildLevelRoutine();
    engine::Routine LaunchRoutine();
    engine::Routine CreateAndLaunchRoutine();
    void TryClear();
    void CreateLevelById(uint32_t level);
    void OnLevelEndedHandler(EnumLevelResult result);

    engine::Ref<game::Level> _level;
    engine::Ref<engine::GameObject> _levelHolder;
    engine::Event<EnumLevelResult>::Token _endToken = 0;
    int _earnedCoinsAmount = 0;
};

}  // namespace game
