#pragma once

#include "engine/resources/TypeRegistry.h"

namespace app {

// Every component, struct and enumeration that templates may name: engine types, then game.
void RegisterAllTypes(engine::TypeRegistry& registry);

}  // namespace app
