#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log: stderr with a level prefix. Tests and tools may route it elsewhere.
class EngineLog {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Replaces the sink (an empty one restores stderr); returns the previous sink.
    static Sink SetSink(Sink sink);
    static void SetMinimumLevel(LogLevel level);
};

}  // namespace engine
