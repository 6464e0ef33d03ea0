#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/render/GlRenderServer.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {
class AudioServer;
class HapticsServer;
class PhysicsServer;
class RenderServer;
class Resources;
class TweenServer;
class UiServer;
}  // namespace engine

namespace game {

// What a game world is built from. The defaults make a headless world that keeps nothing on
// disk, as tests want; the game fills in the player's paths and the drivers it was given.
struct GameWorldOptions {
    engine::Paths paths;   // empty: everything in memory (engine::Paths::Default() for
                           // the player's directories)
    std::string deviceId;  // empty: read or create one under paths.dataDir
    uint32_t seed = 0x5EED5EEDU;
    bool headless = true;       // no window, GPU or sound: every driver defaults to "null"
    std::string renderDriver;   // empty: "null" headless, "gl" otherwise
    std::string audioDriver;    // empty: "null"
    std::string hapticsDriver;  // empty: "null"
    std::filesystem::path resourcesDir;
    std::vector<std::string> buildScenes = {"loading", "game"};
    engine::GlWindowSettings window;  // for the "gl" render driver
    std::string timeServer;           // empty: Settings::TIME_SERVER
};

// The drivers options pick once the defaults are filled in. Throws std::invalid_argument for
// a name no back end answers to, and for a drawing or sounding driver in a headless world.
struct GameDrivers {
    std::string render;
    std::string audio;
    std::string haptics;

    static GameDrivers From(const GameWorldOptions& options);
};

// The one place a game world is put together, for the game, headless races, tools, tests and
// benchmarks alike: every template type registered, the servers (physics, tweens, UI,
// resources, render, audio, haptics) with the back ends the options name, and scenes built
// from the resources' templates. The registry outlives the world, whose resources read it;
// a test may register its own types on it after construction.
class GameWorld {
public:
    // Throws std::invalid_argument for bad driver names and engine::RenderError when the
    // render back end cannot start (no display for "gl").
    explicit GameWorld(GameWorldOptions options);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    const GameWorldOptions& options() const { return _options; }
    const GameDrivers& drivers() const { return _drivers; }
    engine::World& world() { return *_world; }
    engine::TypeRegistry& registry() { return _registry; }
    engine::Resources& resources() { return *_resources; }
    engine::PhysicsServer& physics() { return *_physics; }
    engine::TweenServer& tweens() { return *_tweens; }
    engine::UiServer& ui() { return *_ui; }
    engine::RenderServer& render() { return *_render; }
    engine::AudioServer& audio() { return *_audio; }
    engine::HapticsServer& haptics() { return *_haptics; }

    // True once a scene failed to build; the error itself went to the scene's loader.
    bool sceneBuildFailed() const { return _sceneBuildFailed; }

private:
    void AddServers();
    void BuildScene(engine::World& world, engine::Scene& scene);

    GameWorldOptions _options;
    GameDrivers _drivers;
    engine::TypeRegistry _registry;
    std::unique_ptr<engine::World> _world;
    engine::Resources* _resources = nullptr;
    engine::PhysicsServer* _physics = nullptr;
    engine::TweenServer* _tweens = nullptr;
    engine::UiServer* _ui = nullptr;
    engine::RenderServer* _render = nullptr;
    engine::AudioServer* _audio = nullptr;
    engine::HapticsServer* _haptics = nullptr;
    bool _sceneBuildFailed = false;
};

// Every component, struct and enumeration that templates may name: engine types, then game.
void RegisterAllTypes(engine::TypeRegistry& registry);

}  // namespace game
