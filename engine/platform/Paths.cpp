/*
 * Works out where data and preferences live and supplies a device id. The id comes from the first
 * source that passes the format check: the machine id file, then the copy kept in the data
 * directory, then a newly generated one, which is stored for the next call.
 */
#include "engine/platform/Paths.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/EngineLog.h"

namespace engine {

namespace {

std::filesystem::path XdgDir(const char* variable, const char* fallbackUnderHome) {
    // Only an absolute path counts; an unset, empty or relative variable falls back to the folder
    // under HOME.
    if (const char* v = std::getenv(variable); v != nullptr && v[0] == '/') {
        return v;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / fallbackUnderHome;
}

std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    // A file that cannot be opened leaves the line empty, which LooksLikeId then rejects.
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

bool LooksLikeId(const std::string& id) {
    // Admits 32 plain hex digits as well as the 36 characters of a dashed UUID.
    if (id.size() < 16 || id.size() > 64) {
        return false;
    }
    for (char c : id) {
        // The cast matters: isxdigit is undefined for negative char values.
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '-') {
            return false;
        }
    }
    return true;
}

std::string GenerateId() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id(32, '0');
    for (char& c : id) {
        // The low four bits pick the digit: a draw ending in binary 1011 gives index 11, 'b'.
        c = kHex[device() & 0xF];
    }
    return id;
}

}  // namespace

Paths Paths::Default() {
    return Paths{XdgDir("XDG_DATA_HOME", ".local/share") / "varnolt",
                 XdgDir("XDG_CONFIG_HOME", ".config") / "varnolt" / "preferences.json"};
}

Paths Paths::InDirectory(const std::filesystem::path& dir) {
    return Paths{dir, dir / "preferences.json"};
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir,
                                 const std::filesystem::path& machineIdFile) {
    if (std::string id = ReadFirstLine(machineIdFile); LooksLikeId(id)) {
        return id;
    }
    const std::filesystem::path kept = dataDir / "device_id";
    if (std::string id = ReadFirstLine(kept); LooksLikeId(id)) {
        return id;
    }
    std::string id = GenerateId();
    if (dataDir.empty()) {
        // An in-memory world keeps nothing on disk (and must not drop a file into the working
        // directory); its id lasts as long as the world.
        return id;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string error;
    // Failing to store the id is only a warning: the caller still gets a usable one, but a later
    // call may generate another.
    if (!WriteFileAtomically(kept, {reinterpret_cast<const unsigned char*>(id.data()), id.size()},
                             error)) {
        EngineLog::Warning("Device id not kept: " + error);
    }
    return id;
}

}  // namespace engine
