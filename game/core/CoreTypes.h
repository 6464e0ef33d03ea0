#pragma once

#include "engine/resources/TypeRegistry.h"

namespace game {

// Registers the start-up components (loading screen) for templates.
void RegisterCoreTypes(engine::TypeRegistry& registry);

}  // namespace game
