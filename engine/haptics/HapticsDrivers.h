#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/haptics/HapticsServer.h"

namespace engine {

// The haptics back ends by the names the command line picks them with.
class HapticsDrivers {
public:
    static constexpr std::string_view kNull = "null";
    static constexpr std::string_view kSdl = "sdl";

    static std::vector<std::string> Names();
    // Throws std::invalid_argument for a name not in Names(). When SDL cannot start its game
    // controllers, "sdl" warns and gives the null back end.
    static std::unique_ptr<HapticsServer> Create(std::string_view name);
};

}  // namespace engine
