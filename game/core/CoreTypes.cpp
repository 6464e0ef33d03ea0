#include "game/core/CoreTypes.h"

#include "game/core/Loader.h"

namespace game {

void RegisterCoreTypes(engine::TypeRegistry& registry) {
    registry.Register<Loader>("Loader").Register<LoaderView>("LoaderView");
}

}  // namespace game
