/*
 * Filters messages by level and hands them to the installed sink, or to stderr when there is none.
 * Sink and minimum level are process-wide state behind one mutex, which writers and setters share.
 */
#include "engine/platform/EngineLog.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    EngineLog::Sink sink;
    LogLevel minimum = LogLevel::Info;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warn] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void EngineLog::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    Sink sink;
    {
        std::lock_guard lock(state.mutex);
        // Relies on LogLevel being declared in rising severity: with a minimum of Warning, Info
        // compares lower and is dropped.
        if (level < state.minimum) {
            return;
        }
        sink = state.sink;
    }
    // Called outside the lock: a sink that logs itself, or swaps the sink, must not deadlock.
    if (sink) {
        sink(level, text);
        return;
    }
    std::lock_guard lock(state.mutex);  // keeps lines from different threads whole
    std::fputs(Prefix(level), stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    // Text that already ends in a newline gets no second one; empty text still makes a line.
    if (text.empty() || text.back() != '\n') {
        std::fputc('\n', stderr);
    }
}

EngineLog::Sink EngineLog::SetSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    Sink previous = std::move(state.sink);
    state.sink = std::move(sink);
    return previous;
}

void EngineLog::SetMinimumLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.minimum = level;
}

}  // namespace engine
