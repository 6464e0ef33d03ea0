#include "app/TypeRegistration.h"

#include "game/core/CoreTypes.h"

namespace app {

void RegisterAllTypes(engine::TypeRegistry& registry) {
    game::RegisterCoreTypes(registry);
}

}  // namespace app
