/*
 * Registers the core components under the names by which templates refer to them. A name given
 * here has to match the one in the templates.
 */
#include "game/core/CoreTypes.h"

#include "game/core/FinishTrigger.h"
#include "game/core/G.h"
#include "game/core/Level.h"
#include "game/core/LevelLeaderPresenter.h"
#include "game/core/Loader.h"

namespace game {

void RegisterCoreTypes(engine::TypeRegistry& registry) {
    registry.Register<Loader>("Loader")
        .Register<LoaderView>("LoaderView")
        .Register<G>("G")
        .Register<Level>("Level")
        .Register<LevelLeaderPresenter>("LevelLeaderPresenter")
        .Register<FinishTrigger>("FinishTrigger");
}

}  // namespace game
