#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/GameHost.h"
#include "app/WindowHost.h"
#include "engine/platform/EngineLog.h"
#include "engine/platform/Paths.h"
#include "game/base/Settings.h"
#include "game/persist/dump/SaveDump.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0F / 60.0F;

int RunHeadless(app::GameHost& host) {
    if (host.Start()) {
        while (host.Step(kHeadlessFrameTime)) {
        }
    }
    host.Shutdown();
    return host.exitCode();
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

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Varnolt: race your rival across land, water and air."};
    app::HostOptions options;
    bool version = false;
    int64_t frames = 0;
    std::string dataDir;
    std::string resourcesDir;
    cli.add_flag("--version", version, "Print the version and exit");
    cli.add_flag("--headless", options.headless,
                 "Run without a window, GPU or audio on a fixed 1/60 s frame");
    auto* framesOption = cli.add_option("--frames", frames, "Run N frames, then quit cleanly")
                             ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", dataDir, "Keep the save file and preferences in DIR");
    cli.add_option("--resources", resourcesDir, "Read the game's resources from DIR");
    cli.add_option("--device-id", options.deviceId, "Use ID as this device's identifier");
    cli.add_option("--seed", options.seed, "Seed the random generator with N");
    std::string dumpSaveFile;
    auto* dumpSaveOption =
        cli.add_option("--dump-save", dumpSaveFile,
                       "Print the save FILE (default: the save in the data directory) as JSON "
                       "and exit")
            ->expected(0, 1);
    uint32_t raceLevel = 0;
    bool noSwitch = false;
    auto* raceOption = cli.add_option("--race", raceLevel,
                                      "Race level ID headless (the bot by its zones, the player by "
                                      "the autopilot), print the result and exit");
    cli.add_flag("--no-switch", noSwitch, "With --race: the player keeps running")
        ->needs(raceOption);
    CLI11_PARSE(cli, argc, argv);

    if (version) {
        std::cout << "varnolt " << game::Settings::VERSION << "\n";
        return EXIT_SUCCESS;
    }
    if (dumpSaveOption->count() > 0) {
        return DumpSave(dumpSaveFile, dataDir, options.deviceId);
    }
    options.dataDir = dataDir;
    options.resourcesDir = app::GameHost::FindResources(resourcesDir, argv[0]);
    if (raceOption->count() > 0) {
        options.headless = true;
        app::GameHost host(options);
        return host.Race(raceLevel, !noSwitch, std::cout);
    }
    if (framesOption->count() > 0) {
        options.frames = frames;
    }

    app::GameHost host(options);
    if (!options.headless) {
        const bool ranInWindow = app::RunInWindow(host);
        if (ranInWindow) {
            host.Shutdown();
            return host.exitCode();
        }
        engine::EngineLog::Warning("Running headless instead");
    }
    return RunHeadless(host);
}
