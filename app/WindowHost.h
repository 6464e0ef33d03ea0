#pragma once

#include "app/GameHost.h"

namespace engine {
class GlRenderServer;
}

namespace app {

// Runs the game in the GL render back end's window until it quits or the frames run out:
// window events become input and application notifications, frames follow the wall clock.
void RunInWindow(GameHost& host, engine::GlRenderServer& window);

}  // namespace app
