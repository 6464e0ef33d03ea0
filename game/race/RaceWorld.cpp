/*
 * Building a RaceWorld fills the type registry, creates the world with its layers and servers, and
 * opens one empty scene for the caller to populate.
 */
#include "game/race/RaceWorld.h"

#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/resources/Resources.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenServer.h"
#include "engine/tween/TweenTypes.h"
#include "game/base/GameLayers.h"
#include "game/race/RaceTypes.h"

namespace game {

void RaceWorld::RegisterTypes(engine::TypeRegistry& registry) {
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterTweenTypes(registry);
    engine::RegisterSplineTypes(registry);
    engine::RegisterAnimTypes(registry);
    RegisterRaceTypes(registry);
}

RaceWorld::RaceWorld(const std::filesystem::path& resourcesRoot) {
    // Done first, so the registry is complete before Resources is handed it.
    RegisterTypes(_registry);
    _world = std::make_unique<engine::World>();
    InstallGameLayers(*_world);
    // The world owns the servers; the members keep plain pointers that are valid only as long as
    // the world lives.
    _physics = &_world->AddServer(std::make_unique<engine::PhysicsServer>());
    _tweens = &_world->AddServer(std::make_unique<engine::TweenServer>(*_world));
    _resources = &_world->AddServer(std::make_unique<engine::Resources>(resourcesRoot, _registry));
    _world->CreateScene("race");
}

RaceWorld::~RaceWorld() = default;

}  // namespace game
