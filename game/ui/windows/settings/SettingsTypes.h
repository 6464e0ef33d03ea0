#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the settings, language and information screens and their widgets for templates.
void RegisterSettingsTypes(engine::TypeRegistry& registry);

}  // namespace game
