#pragma once

#include "app/GameHost.h"

namespace app {

// Runs the game in a desktop window (SDL2 with an OpenGL 3.3 core context) until it quits.
// Returns false when no window could be opened, so the caller can fall back to headless.
bool RunInWindow(GameHost& host);

}  // namespace app
