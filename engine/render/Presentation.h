#pragma once

namespace engine {

class World;

// What a world shows beyond the game itself: poses, puffs, crowns, spectators. A world that
// draws pixels shows it; a headless one does not, and pays nothing for it, unless it asks to
// (a test of what the player would see, with no GPU).
struct PresentationSettings {
    bool showHeadless = false;
};

// True when the world has a renderer that draws pixels (not the null back end), or when it
// asked for its presentation through PresentationSettings.
bool WorldShowsPresentation(World& world);

// Makes a headless world show its presentation from now on: components that ask on creation
// or start see it from then.
void ShowPresentationHeadless(World& world);

}  // namespace engine
