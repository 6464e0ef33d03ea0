#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test_support {

struct GameRun {
    int exitCode = -1;
    std::string output;
};

enum class Capture { StdoutAndStderr, StdoutOnly };

// Runs the game binary of this build with args and collects what it prints. StdoutOnly keeps
// the log (stderr) out, for output that must parse, such as a JSON dump.
inline GameRun RunGame(const std::string& args, Capture capture = Capture::StdoutAndStderr) {
    const std::string command = std::string(VARNOLT_BINARY_DIR) + "/varnolt " + args +
                                (capture == Capture::StdoutOnly ? " 2>/dev/null" : " 2>&1");
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace test_support
