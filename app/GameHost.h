#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"

namespace app {

struct HostOptions {
    bool headless = false;
    std::optional<int64_t> frames;  // run this many frames, then quit
    std::filesystem::path dataDir;  // empty: the user's data directory
    std::filesystem::path resourcesDir;
    std::string deviceId;
    uint32_t seed = 0x5EED5EEDU;
};

// One run of the game: the world with its servers, the first scene, the frame loop.
class GameHost {
public:
    explicit GameHost(const HostOptions& options);
    ~GameHost();

    engine::World& world() { return *_world; }
    // Loads the first scene; false (with the reason logged) when the game cannot start.
    bool Start();
    // Runs one frame of dt seconds; false once the game should stop.
    bool Step(float dt);
    // Process exit code: 0, or 1 after a start-up failure.
    int exitCode() const { return _failed ? 1 : 0; }
    void Shutdown();
    // Races one level headless and prints its one-line report; 0, or 1 when it cannot race.
    int Race(uint32_t levelId, bool playerSwitches, std::ostream& out);

    static std::filesystem::path FindResources(const std::filesystem::path& given,
                                               const char* argv0);

private:
    HostOptions _options;
    engine::TypeRegistry _registry;
    std::unique_ptr<engine::World> _world;
    engine::Resources* _resources = nullptr;
    bool _failed = false;
};

}  // namespace app
