/*
 * Puts a game world together from its options. The driver names are settled first, then the types
 * are registered, the world is created, the layers are installed and the servers added, and last
 * the scene builder is set, which reads templates through the resources server. The world owns the
 * servers; GameWorld keeps plain pointers to those it hands out, valid as long as the world lives.
 */
#include "game/core/GameWorld.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioDrivers.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/UnknownDriver.h"
#include "engine/haptics/HapticsDrivers.h"
#include "engine/input/GameInput.h"
#include "engine/l10n/Localization.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/EngineLog.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderDrivers.h"
#include "engine/resources/Resources.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenServer.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiServer.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"
#include "game/base/GameLayers.h"
#include "game/camera/CameraTypes.h"
#include "game/core/CoreTypes.h"
#include "game/economy/NetTime.h"
#include "game/race/RaceTypes.h"
#include "game/sound/SoundTypes.h"
#include "game/ui/UiTypes.h"
#include "game/ui/windows/UiWindowsTypes.h"

namespace game {

namespace {

// Returns the given name, or the fallback when it is empty. The fallback is checked against the
// valid names too, so a default that is not among them fails here, with the list of names in the
// error, and not later when the driver is created.
std::string Pick(const char* kind, const std::string& given, std::string_view fallback,
                 const std::vector<std::string>& valid) {
    const std::string name = given.empty() ? std::string(fallback) : given;
    if (std::find(valid.begin(), valid.end(), name) == valid.end()) {
        throw engine::UnknownDriver(kind, name, valid);
    }
    return name;
}

// Passes on just what the engine's world takes; the resource folder, driver names, window and time
// server are used by GameWorld itself.
engine::WorldConfig ConfigOf(const GameWorldOptions& options) {
    engine::WorldConfig config;
    config.paths = options.paths;
    config.deviceId = options.deviceId;
    config.seed = options.seed;
    config.headless = options.headless;
    config.buildScenes = options.buildScenes;
    return config;
}

}  // namespace

GameDrivers GameDrivers::From(const GameWorldOptions& options) {
    GameDrivers d;
    d.render = Pick("render", options.renderDriver,
                    options.headless ? engine::RenderDrivers::kNull : engine::RenderDrivers::kGl,
                    engine::RenderDrivers::Names());
    // A game in a window plays sound and rumbles a pad; the sdl back ends fall back to the null
    // ones by themselves where the machine has no sound device or controller.
    d.audio = Pick("audio", options.audioDriver,
                   options.headless ? engine::AudioDrivers::kNull : engine::AudioDrivers::kSdl,
                   engine::AudioDrivers::Names());
    d.haptics =
        Pick("haptics", options.hapticsDriver,
             options.headless ? engine::HapticsDrivers::kNull : engine::HapticsDrivers::kSdl,
             engine::HapticsDrivers::Names());
    // Reached only with valid names, so this catches a wrong combination: headless with
    // audioDriver "sdl" passes Pick and is refused here. The headless defaults are all null
    // drivers and pass.
    if (options.headless &&
        (d.render != engine::RenderDrivers::kNull || d.audio != engine::AudioDrivers::kNull ||
         d.haptics != engine::HapticsDrivers::kNull)) {
        throw std::invalid_argument(
            "a headless world has no window, GPU or sound: its drivers are all \"null\"");
    }
    return d;
}

// A new group of template types needs its call here. The constructor runs this before the
// resources server receives the registry.
void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterTweenTypes(registry);
    engine::RegisterSplineTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAnimTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterParticleTypes(registry);
    engine::RegisterVcamTypes(registry);
    engine::RegisterAudioTypes(registry);
    game::RegisterCoreTypes(registry);
    game::RegisterUiTypes(registry);
    game::RegisterUiWindowsTypes(registry);
    game::RegisterRaceTypes(registry);
    game::RegisterCameraTypes(registry);
    game::RegisterSoundTypes(registry);
}

// The drivers are picked from the member _options, since the parameter has been moved from by
// then; this relies on _options being declared before _drivers. A bad name throws before any world
// exists.
GameWorld::GameWorld(GameWorldOptions options)
    : _options(std::move(options)), _drivers(GameDrivers::From(_options)) {
    RegisterAllTypes(_registry);
    _world = std::make_unique<engine::World>(ConfigOf(_options));
    // Before any object exists: templates and masks name the game's layers.
    game::InstallGameLayers(*_world);
    // An empty name skips Configure, which leaves the time server at its default.
    if (!_options.timeServer.empty()) {
        NetTimeOptions time;
        time.server = _options.timeServer;
        NetTime::Configure(*_world, std::move(time));
    }
    // Comes before the scene builder is set, because BuildScene uses _resources. The builder
    // captures this, so the object has to stay at its address; the deleted copy operations see to
    // that.
    AddServers();
    _world->SetSceneBuilder(
        [this](engine::World& world, engine::Scene& scene) { BuildScene(world, scene); });
}

// Members are destroyed in reverse order of declaration: the world with its servers goes first,
// then the registry its resources read.
GameWorld::~GameWorld() = default;

void GameWorld::AddServers() {
    // Every server exists before the first object does: colliders and canvases join theirs
    // when they are enabled. Stages, not this order, decide when each one runs.
    _render = &_world->AddServer(engine::RenderDrivers::Create(_drivers.render, _options.window));
    _physics = &_world->AddServer(std::make_unique<engine::PhysicsServer>());
    _tweens = &_world->AddServer(std::make_unique<engine::TweenServer>(*_world));
    _ui = &_world->AddServer(std::make_unique<engine::UiServer>(*_world));
    _world->AddServer(std::make_unique<engine::GameInput>());
    _resources =
        &_world->AddServer(std::make_unique<engine::Resources>(_options.resourcesDir, _registry));
    _audio = &_world->AddServer(engine::AudioDrivers::Create(_drivers.audio, *_world));
    _haptics = &_world->AddServer(engine::HapticsDrivers::Create(_drivers.haptics));
    // Borrows the world's preferences, so the world has to exist before this server.
    _world->AddServer(std::make_unique<engine::Localization>(
        _options.resourcesDir / "Localization", "Localization/Pictures", &_world->preferences()));
    // The render server knows the real window size, so the UI learns its screen only once both
    // servers exist.
    const engine::WindowSize size = _render->windowSize();
    engine::ScreenInfo screen;
    screen.width = size.width;
    screen.height = size.height;
    // The safe area is the whole window: 1080 by 1920 gives {0, 0, 1080, 1920}.
    screen.safeArea = {0.0F, 0.0F, static_cast<float>(size.width), static_cast<float>(size.height)};
    _ui->SetScreen(screen);
}

// Logs a line before and after the build. The second appears only on success, so a "Loading scene"
// line without its partner marks the scene that failed. The failure flag is not cleared again, and
// the error is passed on to the scene's loader.
void GameWorld::BuildScene(engine::World& world, engine::Scene& scene) {
    engine::EngineLog::Info("Loading scene " + scene.name());
    try {
        _resources->BuildScene(world, scene);
    } catch (...) {
        // A scene that cannot be built leaves nothing to play.
        _sceneBuildFailed = true;
        throw;
    }
    engine::EngineLog::Info("Scene " + scene.name() + " loaded");
}

}  // namespace game
