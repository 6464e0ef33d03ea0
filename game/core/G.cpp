/*
 * Starts the game, then holds its configuration, saved data and session. OnCreate launches a
 * routine that waits for the game scene and runs the steps in a fixed order: configuration,
 * settings, saved state, services, and last the session with its level. A standard exception from
 * a step ends in Fail, which keeps the text and asks the world to quit. Once the saved state is in
 * place, pausing or quitting writes it.
 */
#include "game/core/G.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "engine/resources/Resources.h"
#include "game/base/Assets.h"
#include "game/base/NullReferenceError.h"
#include "game/base/Settings.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameSettings.h"
#include "game/core/Level.h"
#include "game/core/Loader.h"
#include "game/core/PlayerProgress.h"
#include "game/core/Session.h"
#include "game/meta/MemoryStream.h"
#include "game/persist/Save.h"
#include "game/sdk/Ads.h"
#include "game/sdk/ProductStatistics.h"
#include "game/sound/Sound.h"
#include "game/ui/UI.h"
#include "game/ui/windows/DeveloperAdsSDK.h"
#include "game/ui/windows/settings/PlayerSwitches.h"
#include "game/util/Log.h"

namespace game {

namespace {

// Gives the bundle's path for the file root and for error texts; the bytes themselves come through
// Assets. Without a resource server the path stays relative.
std::filesystem::path BundleFile(engine::World& world) {
    const auto* resources = world.GetServer<engine::Resources>();
    const std::filesystem::path relative = std::string(G::kConfigsPath) + ".bytes";
    return resources != nullptr ? resources->root() / relative : relative;
}

bool ActiveSceneIsGame(engine::World& world) {
    // Having no active scene counts as not being in the game scene, so StartUp keeps waiting.
    const engine::Scene* active = world.activeScene();
    return active != nullptr && active->name() == G::kGameScene;
}

// Why the load of the save started a new state, for the loading log; empty for a first launch.
std::string NewStateReason(const LoadOrCreateResult& result) {
    if (result.Status == LoadOrCreateStatus::LOAD) {
        // A save that loaded can still have a kept copy, when some of its values were refused, so
        // this branch may return text although no new state was started.
        return result.KeptCopy.empty()
                   ? std::string()
                   : "Save loaded with values refused; the file as it was is kept as " +
                         result.KeptCopy;
    }
    if (result.PersistError.Code == PersistCode::NO_FILE) {
        return {};
    }
    std::string line =
        "Save not loaded (" + result.PersistError.ToString() + "): a new game is started";
    line += result.KeptCopy.empty() ? "; the old file could not be kept beside it"
                                    : "; the old file is kept as " + result.KeptCopy;
    return line;
}

}  // namespace

G::G() : _timeRewards(std::make_unique<game::TimeRewards>()), _sdk(std::make_unique<SDK>()) {}

G::~G() = default;

void G::OnCreate() {
    StartRoutine(StartUp());
}

engine::Routine G::StartUp() {
    engine::World& w = world();
    co_await engine::Until{[&w] { return ActiveSceneIsGame(w); }};
    co_await Initialise();
}

engine::Routine G::Initialise() {
    NullLoader nullLoader;
    std::string error;
    try {
        // The configuration comes first because the settings, the time rewards and the item lookup
        // all read from it.
        LoadConfigs();
        LoadGameSettings();
        _timeRewards->Init(*_configs, Save::Inventory());
        LoadGameState();
        CameraManager::Init();
        Sound::Init();
        Ads::UseSDK(CreateAdsSDK());
        Ads::Init();
        UI::Init();
        ILoader* loader = Loader::Instance();
        if (loader == nullptr) {
            // Without a loading screen the null loader takes its place, so the awaits and Close()
            // below need no null checks.
            loader = &nullLoader;
        }
        co_await loader->Load(_sdk.get(), 0.5F);
        _session = &game::Session::Create();
        _session->CreateLevel();
        // Needs _session, so it can run only after Create().
        SubscribeAnalytics();
        co_await loader->Load(nullptr, 1.0F);
        loader->Close();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        // Returning here leaves _startUpDone unset, so a failed start never counts as done.
        Fail(error);
        co_return;
    }
    _startUpDone = true;
    Log::Info("Start-up done");
}

void G::Fail(const std::string& error) {
    _startUpError = error;
    engine::EngineLog::Error("Start-up failed: " + error);
    world().RequestQuit();
}

void G::LoadConfigs() {
    const std::filesystem::path file = BundleFile(world());
    try {
        TextAsset bytes = Assets::Load<TextAsset>(kConfigsPath);
        _configs = std::make_unique<game::Configs>();
        _configs->SetFileRoot(file.parent_path());
        // A new Configs verifies strictly, so bad data normally raises inside Load; the false
        // result matters only without strict verification. Both end in the handler below, which
        // puts the bundle's path before the reason.
        if (!_configs->Load(std::make_unique<metagen::MemoryStream>(std::move(bytes.bytes)))) {
            throw std::runtime_error("its header or entry table is damaged");
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("Cannot load the configuration bundle " + file.string() + ": " +
                                 e.what());
    }
}

void G::LoadGameSettings() {
    try {
        // Get raises when either record is missing or has another type, so a bundle that loads can
        // still be refused here, with its path in the message.
        GameSettings::Load(_configs->Get<ConfGameLevels>("@game_levels"),
                           _configs->Get<ConfGameBuffs>("@game_buffs"));
    } catch (const std::exception& e) {
        throw std::runtime_error("The configuration bundle " + BundleFile(world()).string() +
                                 " cannot be used: " + e.what());
    }
    PlayerSwitches::Install({&GameSettings::SoundIsActive, &GameSettings::VibrationIsActive,
                             &GameSettings::SoundToggle, &GameSettings::VibrationToggle});
    game::Configs* configs = _configs.get();
    // The lookup keeps a plain pointer to the configuration, so it is valid only while _configs
    // holds this same object. It is installed before LoadGameState reads the save.
    Save::Inventory().SetItemLookup([configs](uint32_t id) -> const ConfInventoryItem& {
        return configs->Get<ConfInventoryItem>(id);
    });
    Save::Buffs().SetMaxLevelLookup(GameSettings::Buffs().MaxLevels());
    Save::Progress().SetLevels(GameSettings::Levels());
}

void G::LoadGameState() {
    engine::World& w = world();
    // The game data becomes G's, and so can save on pause or quit, only once it holds what it
    // read: a load that throws half-way leaves nothing that could write over the unread file.
    auto data = std::make_unique<GameData>(std::string(Settings::VERSION), w);
    data->UnregisterPersistentStructures();
    data->RegisterPersistentStructures({&_timeRewards->Daily(), &_timeRewards->Offline(),
                                        &Save::Progress(), &Save::Inventory(), &Save::Buffs()});
    if (w.paths().dataDir.empty()) {
        // A world that keeps nothing on disk (a test's) plays on a new state and never saves.
        DataSave fresh;
        fresh.reset();
        data->Load(std::move(fresh));
        data->ForbidSaves();
        _gameData = std::move(data);
        Log::Info("No data directory: the game keeps no save");
        return;
    }
    const LoadOrCreateResult result = data->TryLoadOrCreateNew();
    _gameData = std::move(data);
    // A first launch and a save loaded in full both give an empty reason, so only a save that was
    // lost or partly refused is logged.
    if (const std::string reason = NewStateReason(result); !reason.empty()) {
        Log::Error(reason);
    }
}

void G::SubscribeAnalytics() {
    _session->OnLevelStarted.Subscribe(*this, [] {
        // The level id is read when the event fires, not when subscribing, so each report carries
        // the progress of that moment.
        ProductStatistics::LocationEvent(EnumProductProgressStatus::START,
                                         static_cast<int>(Save::Progress().LevelId()));
    });
    _session->OnLevelEnded.Subscribe(*this, [](EnumLevelResult result) {
        ProductStatistics::LocationEvent(result == EnumLevelResult::WIN
                                             ? EnumProductProgressStatus::COMPLETE
                                             : EnumProductProgressStatus::FAIL,
                                         static_cast<int>(Save::Progress().LevelId()));
    });
}

game::Configs& G::Configs() const {
    // Reached when something asks for the configuration before LoadConfigs has created it;
    // throwing gives a clear message instead of a null dereference.
    if (!_configs) {
        throw NullReferenceError("The configuration is not loaded yet");
    }
    return *_configs;
}

game::Session* G::Session() const {
    return _session.get();
}

game::Level* G::Level() const {
    // Null until Initialise has created the session, so callers must expect null during start-up.
    const game::Session* session = _session.get();
    return session != nullptr ? session->Level() : nullptr;
}

bool G::SaveGameState() {
    // Before LoadGameState has finished there is nothing to write, so a pause or quit during an
    // early or failed start leaves the file alone.
    if (!_gameData) {
        return false;
    }
    const PersistError result = _gameData->SaveLocal();
    if (result.IsOk()) {
        // Runs only after SaveLocal reports success; a failed write is logged and returns false
        // without being remembered.
        _gameData->RememberSuccessfulSave();
        return true;
    }
    Log::Error("G.SaveGameState: Save game state ended with error.");
    return false;
}

void G::OnApplicationPause(bool paused) {
    if (paused) {
        // The result is ignored: a failed save has already been logged, and the pause goes on
        // regardless.
        SaveGameState();
    } else {
        SDK::Reconnect();
    }
}

void G::OnApplicationQuit() {
    SaveGameState();
}

}  // namespace game
