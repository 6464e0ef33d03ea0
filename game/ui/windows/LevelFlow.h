#pragma once

namespace engine {
class Transform;
}

namespace game {

class BuffSettings;
class Configs;
class LevelReward;
class TimeRewards;

// What the level-flow screens ask of the running session and its level: the screens sit below
// the game root in the layer order, so they reach the session through this interface, which the
// session implements and installs for its world.
class ILevelFlow {
public:
    virtual ~ILevelFlow() = default;

    virtual void LaunchLevel() = 0;
    virtual void BuildLevel() = 0;
    virtual void Restart() = 0;
    virtual void SkipLevel() = 0;

    virtual int EarnedCoins() const = 0;
    virtual void AddEarnedCoins(int amount) = 0;
    virtual void MultiplyEarnedCoins(int multiplier) = 0;
    virtual void SaveEarnedCoins() = 0;

    // The current level's progress of each racer (0 while there is no level), as the level
    // reports it: unclamped, so past the finish it exceeds 1.
    virtual bool HasLevel() const = 0;
    virtual float PlayerProgress() const = 0;
    virtual float BotProgress() const = 0;
    // How many levels the player has won or skipped (the main screen shows one more).
    virtual int CompletedLevels() const = 0;
    // The current level's object and its player racer, where the coins dropped in play live
    // and what they may fly to; none while there is no level.
    virtual engine::Transform* LevelTransform() const { return nullptr; }
    virtual engine::Transform* PlayerTransform() const { return nullptr; }

    // What the economy sections of the screens read: the game's configuration, its buff
    // catalogue and the saved level reward. None where the session has them not (a flow of
    // the screens' own tests), and the sections then show nothing of theirs.
    virtual Configs* GameConfigs() { return nullptr; }
    virtual const BuffSettings* GameBuffs() const { return nullptr; }
    virtual LevelReward* LevelRewardState() { return nullptr; }
    // The daily and offline rewards the reward screens hand out; none where the session has none.
    virtual TimeRewards* GameTimeRewards() { return nullptr; }
};

// The current world's level flow. Install and Uninstall are the session's; the screens read it.
class LevelFlow {
public:
    static void Install(ILevelFlow& flow);
    // Forgets flow if it is the installed one (a session going away leaves a newer one alone).
    static void Uninstall(const ILevelFlow& flow);
    // Throws NullReferenceError "There is no session to run the level" when none is installed.
    static ILevelFlow& Current();
    static ILevelFlow* CurrentOrNull();
};

}  // namespace game
