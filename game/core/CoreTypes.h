#pragma once

#include "engine/resources/TypeRegistry.h"

namespace game {

// Registers the components of the game root, the loading screen and the levels for templates.
void RegisterCoreTypes(engine::TypeRegistry& registry);

}  // namespace game
