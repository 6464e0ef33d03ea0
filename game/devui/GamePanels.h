#pragma once

struct ImFont;

namespace engine {
class DevOverlay;
class World;
}  // namespace engine

namespace game {

// Every LogGUI of the world, active or not, each drawn as LogGUI::OverlayLines says, in font
// (ImGui's current font when null). Inside an ImGui window.
void DrawLogGuis(engine::World& world, ImFont* font);

// Gives the developer overlay the game's own parts: a "Log" window that draws every LogGUI of
// the world at LogGUI::kFontSize (the overlay keeps one of its own across scenes, tracking the
// frame and the time scale), and a "Cheats" menu with the window toggle of CheatsHotkeys and
// the screens of TestPlayWindow. The overlay keeps what this adds.
void AddGamePanels(engine::DevOverlay& overlay);

}  // namespace game
