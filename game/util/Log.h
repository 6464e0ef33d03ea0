#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "game/util/Text.h"

namespace game {

// The game's log: one line per message, "h:m:s.ms frame(tick) message\n" in local time with no
// leading zeros, written to the engine log. Info and Error lines are also kept in an in-memory
// history for the whole run and passed to their listener; the Safe forms skip both, so they can
// be used where a listener or the history must not be touched. Debug and Warn write nothing.
class Log {
public:
    using Listener = std::function<void(const std::string& line)>;

    // Printed in every line; nothing in the game changes them.
    static inline int frame_count = 0;
    static inline int tick_count = 0;
    // For remote error reports, which this build does not send.
    static inline std::string CLIENT_VERSION = "1";
    static inline std::string CLIENT_ERR_URL;
    static inline std::function<std::string(const std::string&)> PreprocessRemoteLog;

    // on_info is called by Info and on_error by Error, after the line is written; the others
    // have no caller.
    static inline Listener on_info;
    static inline Listener on_debug;
    static inline Listener on_error;
    static inline Listener on_warn;
    static inline Listener on_fatal;

    static std::string MakeMsg(const Message& message);
    // The line as it would read at the given instant.
    static std::string MakeMsg(const Message& message, std::chrono::system_clock::time_point when);
    static std::string MakeMsgAndAddToHistory(const Message& message);
    static std::string GetHistory();

    static void Info(const Message& message);
    static void Error(const Message& message);
    static void InfoSafe(const Message& message);
    static void ErrorSafe(const Message& message);

    static void Debug(const Message& /*message*/) {}
    static void DebugSafe(const Message& /*message*/) {}
    static void Warn(const Message& /*message*/) {}
    static void WarnSafe(const Message& /*message*/) {}

private:
    struct History {
        std::mutex mutex;  // the trusted clock's worker may log too
        std::string text;
    };
    static History& history();
};

}  // namespace game
