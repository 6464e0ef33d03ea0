#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the race's component types and the racer action names for templates.
void RegisterRaceTypes(engine::TypeRegistry& registry);

}  // namespace game
