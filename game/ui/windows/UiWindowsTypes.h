#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the screens, their sections and widgets for templates (MainWindow, WinWindow, ...).
// Needs the window framework's types (RegisterUiTypes) as well.
void RegisterUiWindowsTypes(engine::TypeRegistry& registry);

}  // namespace game
