#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the screens' components for templates: "DeveloperAdsWindow". Needs the window
// framework's types (RegisterUiTypes) as well.
void RegisterUiWindowsTypes(engine::TypeRegistry& registry);

}  // namespace game
