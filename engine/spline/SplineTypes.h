#pragma once

#include "engine/resources/TypeRegistry.h"

namespace engine {

// Registers "SplineComputer", "SplineFollower", the "SplineTrigger" struct and the spline
// enumerations for templates.
void RegisterSplineTypes(TypeRegistry& registry);

}  // namespace engine
