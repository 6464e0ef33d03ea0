/*
 * Starts an autoplayer in the host's world, runs frames until the host stops, then turns the
 * outcome into an exit code. A GL renderer hands the loop to RunInWindow, while other renderers
 * run fixed frames back to back.
 */
#include "app/Autoplay.h"

#include "app/CommandLine.h"
#include "app/WindowHost.h"
#include "engine/core/Ref.h"
#include "engine/render/GlRenderServer.h"

namespace app {

namespace {

constexpr float kFrameTime = 1.0F / 60.0F;

}  // namespace

int RunAutoplay(GameHost& host, const game::AutoplayOptions& options, std::ostream& out) {
    const engine::Ref<game::Autoplayer> player =
        game::Autoplayer::Start(host.world(), options, out);
    if (auto* window = dynamic_cast<engine::GlRenderServer*>(&host.game().render())) {
        RunInWindow(host, *window);
    } else if (host.Start()) {
        while (host.Step(kFrameTime)) {
        }
    }
    int code = host.exitCode();
    if (game::Autoplayer* done = player.get()) {
        if (!done->Done()) {
            out << done->SummaryLine() << " (stopped early)" << std::endl;
            code = kExitFailed;
        } else if (done->Summary().errors > 0) {
            code = kExitFailed;
        }
    }
    // Comes after the player is questioned, because Shutdown destroys the world it was started in.
    host.Shutdown();
    return code;
}

}  // namespace app
