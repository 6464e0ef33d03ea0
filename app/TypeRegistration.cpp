/*
 * Passes one registry through the engine modules' registration functions and then the game's, so
 * their types end up side by side in it. A further module's types need a call of their own here.
 */
#include "app/TypeRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/core/CoreTypes.h"
#include "game/race/RaceTypes.h"
#include "game/ui/UiTypes.h"

namespace app {

void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterTweenTypes(registry);
    engine::RegisterSplineTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAnimTypes(registry);
    game::RegisterCoreTypes(registry);
    game::RegisterUiTypes(registry);
    game::RegisterRaceTypes(registry);
}

}  // namespace app
