#include "app/TypeRegistration.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenTypes.h"
#include "game/core/CoreTypes.h"

namespace app {

void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterTweenTypes(registry);
    engine::RegisterSplineTypes(registry);
    game::RegisterCoreTypes(registry);
}

}  // namespace app
