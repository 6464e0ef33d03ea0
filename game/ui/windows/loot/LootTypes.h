#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The template names of the coin loot and of the score display over the racers.
void RegisterLootTypes(engine::TypeRegistry& registry);

}  // namespace game
