#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/EngineLog.h"

namespace engine::test {

// Routes the engine log into a list for the life of the object, so a test can assert that an
// exception was reported (and the default stderr sink comes back afterwards).
class LogCapture {
public:
    LogCapture() {
        _previous = EngineLog::SetSink([this](LogLevel level, std::string_view text) {
            _lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { EngineLog::SetSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return _lines; }
    bool Contains(LogLevel level, std::string_view fragment) const {
        for (const Line& l : _lines) {
            if (l.level == level && l.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    size_t CountErrors() const {
        size_t n = 0;
        for (const Line& l : _lines) {
            n += l.level == LogLevel::Error ? 1 : 0;
        }
        return n;
    }

private:
    EngineLog::Sink _previous;
    std::vector<Line> _lines;
};

}  // namespace engine::test
