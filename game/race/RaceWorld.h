#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {
class PhysicsServer;
class Resources;
class TweenServer;
}  // namespace engine

namespace game {

// A headless world with what a race needs and nothing more: physics, tweens and the resources
// under root, with the engine's and the race's template types registered. For tests, benches
// and tools; the game builds its own world.
class RaceWorld {
public:
    explicit RaceWorld(const std::filesystem::path& resourcesRoot);
    ~RaceWorld();
    RaceWorld(const RaceWorld&) = delete;
    RaceWorld& operator=(const RaceWorld&) = delete;

    engine::World& world() { return *_world; }
    engine::TypeRegistry& registry() { return _registry; }
    engine::Resources& resources() { return *_resources; }
    engine::PhysicsServer& physics() { return *_physics; }
    engine::TweenServer& tweens() { return *_tweens; }

    // The registrations a race's templates rely on: physics, tweens, splines, animators, race.
    static void RegisterTypes(engine::TypeRegistry& registry);

private:
    engine::TypeRegistry _registry;  // outlives the world, whose resources point at it
    std::unique_ptr<engine::World> _world;
    engine::Resources* _resources = nullptr;
    engine::PhysicsServer* _physics = nullptr;
    engine::TweenServer* _tweens = nullptr;
};

}  // namespace game
