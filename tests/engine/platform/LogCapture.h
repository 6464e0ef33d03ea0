/*
 * Collects what the engine log writes for a test to inspect: construction swaps in a sink that
 * appends to a list, and destruction hands the earlier sink back, so nested captures must end in
 * reverse order.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/platform/EngineLog.h"

namespace engine::test {

// Routes the engine log into a list while it lives.
class LogCapture {
public:
    LogCapture() {
        _previous = EngineLog::SetSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { EngineLog::SetSink(std::move(_previous)); }
    // The installed sink points at this very object, and a copy would put the previous sink back a
    // second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    bool Contains(LogLevel level, std::string_view fragment) const {
        for (const Line& l : lines) {
            if (l.level == level && l.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<Line> lines;

private:
    EngineLog::Sink _previous;
};

}  // namespace engine::test
