#pragma once

namespace engine {

class TypeRegistry;

// Registers the render components (Camera, MeshFilter, MeshRenderer), their enumerations and
// the Material struct for templates.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
