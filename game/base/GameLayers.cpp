/*
 * Copies kGameLayers into a world's layer table in order; a throw leaves earlier entries named.
 */
#include "game/base/GameLayers.h"

#include "engine/core/World.h"

namespace game {

void InstallGameLayers(engine::World& world) {
    engine::Layers& layers = world.layers();
    for (const GameLayer& entry : kGameLayers) {
        layers.Name(entry.layer, entry.name);
    }
}

}  // namespace game
