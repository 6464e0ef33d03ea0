#pragma once

#include <string>
#include <vector>

#include "game/meta/Meta.h"

namespace metatest {

// Routes the framework's callbacks into lists for one test and puts the defaults back after.
class LogCapture {
public:
    LogCapture() {
        metagen::Meta::LogError = [this](const std::string& s) { errors.push_back(s); };
        metagen::Meta::LogWarn = [this](const std::string& s) { warnings.push_back(s); };
    }
    ~LogCapture() {
        metagen::Meta::LogError = &metagen::Meta::DefaultLog;
        metagen::Meta::LogWarn = &metagen::Meta::DefaultLog;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

}  // namespace metatest
