/*
 * Fetches the world's prototype for a level template and clones that under the given parent, so
 * the caller gets the copy and not the prototype.
 */
#include "game/core/LevelInstance.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace game {

engine::GameObject& BuildLevelInstance(engine::World& world, const engine::Template& level,
                                       engine::Transform* parent) {
    auto* resources = world.GetServer<engine::Resources>();
    if (resources == nullptr) {
        throw std::logic_error("building a level needs the resources server");
    }
    return resources->Clone(resources->Prototype(world, level), parent);
}

}  // namespace game
