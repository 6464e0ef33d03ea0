#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The error for a back end asked for by a name no driver of that kind answers to; it lists the
// names that would have worked, so a command-line user can correct the call.
inline std::invalid_argument UnknownDriver(std::string_view kind, std::string_view name,
                                           const std::vector<std::string>& valid) {
    std::string list;
    for (const std::string& known : valid) {
        list += (list.empty() ? "" : ", ") + known;
    }
    return std::invalid_argument("unknown " + std::string(kind) + " driver \"" + std::string(name) +
                                 "\" (valid: " + list + ")");
}

}  // namespace engine
