#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/GameHost.h"

namespace app {

// The process exit codes, as --help lists them.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,  // the game could not start or run; the log says why
    kExitUsage = 2,   // the command line asks for something that cannot be
};

// A command line that cannot be run; the message says what is wrong in plain words and names
// the option.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the command line asks for.
struct CommandLine {
    enum class Action { Play, Help, Version, DumpSave, Race, Autoplay };

    Action action = Action::Play;
    std::string helpText;  // for Help
    HostOptions host;      // the world's resources are left for the caller to find
    std::string dataDir;
    std::string resourcesDir;
    std::string dumpSaveFile;  // for DumpSave; empty: the save in the data directory
    uint32_t raceLevel = 0;
    bool playerSwitches = true;
    float reactionDelay = 0.0F;  // for Race: seconds each of the player's switches comes late
    int autoplayLevels = 0;      // for Autoplay
    float autoplaySkill = 1.0F;  // for Autoplay: the share of switches made on time and right
};

// Reads argv. Throws UsageError for an unknown option, a value out of range or an option that
// goes only with another.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// How a usage error is shown: one line naming the problem, one pointing at --help.
std::string UsageMessage(const UsageError& error);

}  // namespace app
