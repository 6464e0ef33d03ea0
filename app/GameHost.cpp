#include "app/GameHost.h"

#include <cstdlib>

#include "app/TypeRegistration.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/platform/EngineLog.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/UiServer.h"
#include "game/base/GameLayers.h"
#include "game/race/HeadlessRace.h"

namespace app {

namespace {
const std::vector<std::string> kBuildScenes = {"loading", "game"};
}

GameHost::GameHost(const HostOptions& options) : _options(options) {
    RegisterAllTypes(_registry);
    engine::WorldConfig config;
    config.paths = options.dataDir.empty() ? engine::Paths::Default()
                                           : engine::Paths::InDirectory(options.dataDir);
    config.deviceId = options.deviceId;
    config.seed = options.seed;
    config.headless = options.headless;
    config.buildScenes = kBuildScenes;
    _world = std::make_unique<engine::World>(std::move(config));
    game::InstallGameLayers(*_world);
    // Physics first: colliders and canvases join their servers when they are enabled, so every
    // server exists before the first object does.
    _world->AddServer(std::make_unique<engine::PhysicsServer>());
    _world->AddServer(std::make_unique<engine::TweenServer>(*_world));
    _world->AddServer(std::make_unique<engine::UiServer>(*_world));
    _resources =
        &_world->AddServer(std::make_unique<engine::Resources>(options.resourcesDir, _registry));
    _world->SetSceneBuilder([this](engine::World& w, engine::Scene& scene) {
        engine::EngineLog::Info("Loading scene " + scene.name());
        try {
            _resources->BuildScene(w, scene);
        } catch (...) {
            // A scene that cannot be built leaves nothing to play.
            _failed = true;
            throw;
        }
        engine::EngineLog::Info("Scene " + scene.name() + " loaded");
    });
}

GameHost::~GameHost() {
    Shutdown();
}

bool GameHost::Start() {
    try {
        _world->LoadScene(kBuildScenes.front(), engine::LoadSceneMode::Single);
    } catch (const std::exception& e) {
        engine::EngineLog::Error(std::string("Cannot start: ") + e.what());
        _failed = true;
    }
    return !_failed;
}

bool GameHost::Step(float dt) {
    _world->Step(dt);
    if (_failed) {
        return false;
    }
    if (_options.frames && _world->frameCount() >= *_options.frames) {
        return false;
    }
    return !_world->quitRequested();
}

void GameHost::Shutdown() {
    if (_world) {
        _world->Quit();
        _world.reset();
    }
}

int GameHost::Race(uint32_t levelId, bool playerSwitches, std::ostream& out) {
    try {
        const game::RaceReport report = game::RunHeadlessRace(*_world, levelId, playerSwitches);
        out << game::FormatRaceReport(report) << "\n";
        return 0;
    } catch (const std::exception& e) {
        engine::EngineLog::Error(std::string("Cannot race level ") + std::to_string(levelId) +
                                 ": " + e.what());
        return 1;
    }
}

std::filesystem::path GameHost::FindResources(const std::filesystem::path& given,
                                              const char* argv0) {
    if (!given.empty()) {
        return given;
    }
    if (const char* env = std::getenv("VARNOLT_RESOURCES"); env != nullptr && env[0] != '\0') {
        return env;
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec && std::filesystem::is_directory(exe.parent_path() / "resources")) {
        return exe.parent_path() / "resources";
    }
    if (argv0 != nullptr) {
        const auto beside = std::filesystem::path(argv0).parent_path() / "resources";
        if (std::filesystem::is_directory(beside, ec)) {
            return beside;
        }
    }
    return "resources";
}

}  // namespace app
