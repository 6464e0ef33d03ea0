/*
 * Builds each log line from the clock, the two counters and the message, then sends it to the
 * engine log. Info and Error first store the line in a mutex-guarded history and call their
 * listener last, all with the same string. The Safe forms use only MakeMsg and the engine log.
 */
#include "game/util/Log.h"

#include <algorithm>
#include <ctime>

#include "engine/platform/EngineLog.h"

namespace game {

namespace {

constexpr size_t kLineCapacity = 64;

void AppendNumber(std::string& out, long long value) {
    out += std::to_string(value);
}

}  // namespace

Log::History& Log::history() {
    // Created on first use, so logging during static initialisation of other files works too; C++
    // makes this creation thread-safe.
    static History state;
    return state;
}

std::string Log::MakeMsg(const Message& message) {
    return MakeMsg(message, std::chrono::system_clock::now());
}

std::string Log::MakeMsg(const Message& message, std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // The _r form fills the caller's own tm, so threads logging together do not share a buffer.
    localtime_r(&seconds, &local);
    const auto sinceSecond = when - std::chrono::system_clock::from_time_t(seconds);
    long long millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count();
    if (millis < 0) {  // instants before 1970 round the whole second the other way
        millis += 1000;
    }

    std::string line;
    line.reserve(std::max(kLineCapacity, message.text().size() + 24));
    AppendNumber(line, local.tm_hour);
    line += ':';
    AppendNumber(line, local.tm_min);
    line += ':';
    AppendNumber(line, local.tm_sec);
    line += '.';
    // This is a plain count, not a decimal fraction: 7 ms prints as ".7" and 700 ms as ".700".
    AppendNumber(line, millis);
    line += ' ';
    AppendNumber(line, frame_count);
    line += '(';
    AppendNumber(line, tick_count);
    line += ") ";
    line += message.text();
    line += '\n';
    return line;
}

std::string Log::MakeMsgAndAddToHistory(const Message& message) {
    // Formatted before locking, so the mutex is held just for the append.
    std::string line = MakeMsg(message);
    History& h = history();
    std::lock_guard lock(h.mutex);
    h.text += line;
    return line;
}

std::string Log::GetHistory() {
    History& h = history();
    std::lock_guard lock(h.mutex);
    // The returned copy is made before the lock is released.
    return h.text;
}

void Log::Info(const Message& message) {
    const std::string line = MakeMsgAndAddToHistory(message);
    engine::EngineLog::Info(line);
    // The history lock is already released, so a listener can call GetHistory without deadlock.
    if (on_info) {
        on_info(line);
    }
}

void Log::Error(const Message& message) {
    const std::string line = MakeMsgAndAddToHistory(message);
    engine::EngineLog::Error(line);
    if (on_error) {
        on_error(line);
    }
}

void Log::InfoSafe(const Message& message) {
    engine::EngineLog::Info(MakeMsg(message));
}

void Log::ErrorSafe(const Message& message) {
    engine::EngineLog::Error(MakeMsg(message));
}

}  // namespace game
