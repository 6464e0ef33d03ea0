#pragma once

namespace engine {
class DevOverlay;
class World;
}  // namespace engine

namespace game {

// Gives the developer overlay the game's own parts: a "Log" window that draws every LogGUI of
// the world (its text, then one "name value" line per tracked value, at LogGUI::kFontSize) and
// a "Cheats" menu with the window toggle of CheatsHotkeys and the screens of TestPlayWindow.
// The overlay keeps what this adds; both must outlive neither the other nor the world.
void AddGamePanels(engine::DevOverlay& overlay);

}  // namespace game
