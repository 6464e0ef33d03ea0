#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the game keeps its files: the persistent data directory (XDG data home + "/varnolt"
// unless overridden) and the preferences file (XDG config home + "/varnolt", or inside an
// overridden data directory so that a test's files stay in one place).
struct Paths {
    std::filesystem::path dataDir;
    std::filesystem::path preferencesFile;

    static Paths Default();
    static Paths InDirectory(const std::filesystem::path& dir);
};

// The device identifier: /etc/machine-id when readable, otherwise an id generated once and kept
// in the data directory as "device_id". An empty dataDir keeps nothing: the id is fresh each call.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir,
                                 const std::filesystem::path& machineIdFile = "/etc/machine-id");

}  // namespace engine
