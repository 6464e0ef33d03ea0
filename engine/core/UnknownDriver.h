#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// "gl, null": names as a person reads them in a message.
inline std::string JoinedNames(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

// The error for a back end asked for by a name no driver of that kind answers to; it lists the
// names that would have worked, so a command-line user can correct the call.
inline std::invalid_argument UnknownDriver(std::string_view kind, std::string_view name,
                                           const std::vector<std::string>& valid) {
    return std::invalid_argument("unknown " + std::string(kind) + " driver \"" + std::string(name) +
                                 "\" (valid: " + JoinedNames(valid) + ")");
}

}  // namespace engine
