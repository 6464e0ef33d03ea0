/*
 * Parses the command line, carries out the chosen action and turns its result into the process
 * exit code. Help, version and the save dump finish without a GameHost; race, autoplay and play
 * share one that lives as long as the try block in Run. Play chooses between the window loop and
 * the headless loop by the type of the render back end. A usage error travels up to main, while a
 * render error is logged and answered in Run.
 */
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#ifdef VARNOLT_DEVUI
#include "app/CountedAllocations.h"
#endif
#include "app/GameHost.h"
#include "app/QuitSignals.h"
#include "app/WindowHost.h"
#include "engine/platform/EngineLog.h"
#include "engine/platform/Paths.h"
#include "engine/render/GlRenderServer.h"
#include "game/base/Settings.h"
#include "game/core/GameRace.h"
#include "game/persist/dump/SaveDump.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0F / 60.0F;

// As fast as the CPU allows for --frames N; otherwise in real time, at most 60 frames a second,
// each on the fixed frame time.
int RunHeadless(app::GameHost& host) {
    using Clock = std::chrono::steady_clock;
    // The clock counts in whole ticks, so the fractional period needs an explicit cast before it
    // can be added to a time point.
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(kHeadlessFrameTime));
    if (host.Start()) {
        auto next = Clock::now();
        while (host.Step(kHeadlessFrameTime)) {
            if (host.realTime()) {
                // The deadline moves on from the previous deadline and not from the present time,
                // so small oversleeps do not add up. A step that took 5 ms sleeps for about the
                // remaining 11.7 ms.
                next += period;
                const auto now = Clock::now();
                if (next > now) {
                    std::this_thread::sleep_until(next);
                } else {
                    next = now;  // a slow frame does not make the next ones hurry
                }
            }
        }
    }
    host.Shutdown();
    return host.exitCode();
}

// The window where the render back end has one, the fixed headless frame otherwise.
int Play(app::GameHost& host) {
    // The cast gives null for any other back end, which then falls through to the headless loop.
    if (auto* window = dynamic_cast<engine::GlRenderServer*>(&host.game().render())) {
        app::RunInWindow(host, *window);
        const int code = host.exitCode();
        host.Shutdown();
        return code;
    }
    return RunHeadless(host);
}

// Prints a save file as JSON: the given file, or the save in the data directory, deciphered
// with this device's identifier unless another one is given.
int DumpSave(std::string file, const std::string& dataDir, std::string deviceId) {
    const engine::Paths paths =
        dataDir.empty() ? engine::Paths::Default() : engine::Paths::InDirectory(dataDir);
    if (file.empty()) {
        file = (paths.dataDir / game::Settings::DATA_FILE).string();
    }
    if (deviceId.empty()) {
        deviceId = engine::LoadOrCreateDeviceId(paths.dataDir);
    }
    return game::DumpSave(file, deviceId, std::cout, std::cerr);
}

std::string Listed(const std::vector<uint32_t>& ids) {
    std::string out;
    for (uint32_t id : ids) {
        // The separator goes before each id but the first, so 1, 2 and 3 become "1, 2, 3".
        out += (out.empty() ? "" : ", ") + std::to_string(id);
    }
    return out.empty() ? "none" : out;
}

int Race(app::GameHost& host, const app::CommandLine& line) {
    const std::vector<uint32_t> ids = game::LevelIds(host.game().resources());
    // Checked before the race starts, so that an unknown id ends as a usage error naming the ids
    // that exist.
    if (std::find(ids.begin(), ids.end(), line.raceLevel) == ids.end()) {
        throw app::UsageError("--race " + std::to_string(line.raceLevel) +
                              ": there is no level template Levels/Level" +
                              std::to_string(line.raceLevel) + "; the level ids are " +
                              Listed(ids));
    }
    return host.Race(line.raceLevel, line.playerSwitches, std::cout, line.reactionDelay);
}

int Run(int argc, char** argv) {
    app::CommandLine line = app::ParseCommandLine(argc, argv);
    switch (line.action) {
        case app::CommandLine::Action::Help:
            std::cout << line.helpText;
            return app::kExitOk;
        case app::CommandLine::Action::Version:
            std::cout << "varnolt " << game::Settings::VERSION << "\n";
            return app::kExitOk;
        case app::CommandLine::Action::DumpSave:
            return DumpSave(line.dumpSaveFile, line.dataDir, line.host.world.deviceId);
        case app::CommandLine::Action::Race:
        case app::CommandLine::Action::Play:
        case app::CommandLine::Action::Autoplay:
            // These actions need a world, so they go on to the set-up below; the others have
            // returned by now.
            break;
    }
    line.host.world.resourcesDir = app::GameHost::FindResources(line.resourcesDir, argv[0]);
#ifdef VARNOLT_DEVUI
    line.host.allocationCount = app::CountedAllocations;
#endif
    // Installed before the host is built, so a signal during a slow start sets the flag instead of
    // ending the process at once.
    app::InstallQuitSignals();
    try {
        app::GameHost host(line.host);
        switch (line.action) {
            case app::CommandLine::Action::Race:
                return Race(host, line);
            case app::CommandLine::Action::Autoplay:
                return app::RunAutoplay(host, {line.autoplayLevels, line.autoplaySkill}, std::cout);
            // Only Play arrives here, since the first switch has returned for the remaining
            // actions.
            default:
                return Play(host);
        }
    } catch (const engine::RenderError& e) {
        engine::EngineLog::Error(std::string("Cannot start: ") + e.what());
        return app::kExitFailed;
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const app::UsageError& e) {
        std::cerr << app::UsageMessage(e);
        return app::kExitUsage;
    }
}
