#pragma once

#include <array>
#include <string_view>

namespace engine {
class World;
}

namespace game {

// The game's own layers, named beside the engine's generic ones (Default, TransparentFX,
// Ignore Raycast, Water, UI). Level and racer templates name them, and ray masks are built
// from them.
struct GameLayer {
    int layer;
    std::string_view name;
};

inline constexpr std::array<GameLayer, 8> kGameLayers = {{
    {8, "Ground"},
    {9, "UI_FX"},
    {10, "Player"},
    {11, "Bot"},
    {12, "Trigger"},
    {13, "Pickup"},
    {14, "Fan"},
    {15, "Wall"},
}};

// Names the game's layers in world's table; call it before the world loads any template.
// Installing twice does nothing more. Throws std::logic_error if world already uses one of
// these slots or names otherwise.
void InstallGameLayers(engine::World& world);

}  // namespace game
