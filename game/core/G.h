#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "game/base/Singleton.h"
#include "game/configs/Configs.h"
#include "game/economy/TimeRewards.h"
#include "game/persist/GameData.h"
#include "game/sdk/SDK.h"

namespace engine {
class TypeBuilder;
}

namespace game {

class Level;
class Session;

// The game root, a component of the game scene "game". Once "game" is the active scene it
// brings the game up, each step to its end before the next: the configuration bundle, the game
// settings, the time rewards, the save, the camera rig, sound, ads, the window framework, the
// outside services (the loading bar at 0.5), the session with its first level and the
// analytics hooks, the bar at 1, and the loading scene goes. It saves the game when the
// application pauses or quits.
//
// A step that raises ends start-up there: one line "Start-up failed: ..." goes to the engine's
// error log, StartUpError() keeps it, no later step runs, and the world is asked to quit.
class G : public Singleton<G> {
public:
    static constexpr const char* kGameScene = "game";
    static constexpr const char* kConfigsPath = "ext_config/configs/packed_bundle";

    G();
    ~G() override;

    static void Describe(engine::TypeBuilder&) {}

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // NullReferenceError before start-up step 1.
    game::Configs& Configs() const;
    game::Configs* ConfigsOrNull() const { return _configs.get(); }
    game::Session* Session() const;
    game::TimeRewards& TimeRewards() { return *_timeRewards; }
    // The session's current level; none while there is no session.
    game::Level* Level() const;
    GameData* gameData() const { return _gameData.get(); }

    // The save, and the successful save remembered; false (logged) when it failed.
    bool SaveGameState();

    bool StartUpDone() const { return _startUpDone; }
    const std::string& StartUpError() const { return _startUpError; }

private:
    engine::Routine StartUp();
    engine::Routine Initialise();
    void LoadConfigs();
    void LoadGameSettings();
    void LoadGameState();
    void SubscribeAnalytics();
    void Fail(const std::string& error);

    std::unique_ptr<game::Configs> _configs;
    std::unique_ptr<game::TimeRewards> _timeRewards;
    std::unique_ptr<GameData> _gameData;
    std::unique_ptr<SDK> _sdk;
    engine::Ref<game::Session> _session;
    bool _startUpDone = false;
    std::string _startUpError;
};

}  // namespace game
