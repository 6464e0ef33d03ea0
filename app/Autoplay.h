#pragma once

#include <ostream>

#include "app/GameHost.h"
#include "game/autoplay/Autoplayer.h"

namespace app {

// Runs the game with the autopilot playing (game::Autoplayer): headless as fast as the CPU
// allows, in the window in real time. 0 when every level was played without an error line; 1
// otherwise (the game could not start, something went wrong, or the run was stopped early).
int RunAutoplay(GameHost& host, const game::AutoplayOptions& options, std::ostream& out);

}  // namespace app
