#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioServer.h"

namespace engine {

class World;

// The audio back ends by the names the command line picks them with.
class AudioDrivers {
public:
    static constexpr std::string_view kNull = "null";

    static std::vector<std::string> Names();
    // The back end called name, for world. Throws std::invalid_argument for a name not in
    // Names().
    static std::unique_ptr<AudioServer> Create(std::string_view name, const World& world);
};

}  // namespace engine
