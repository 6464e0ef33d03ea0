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
    static constexpr std::string_view kSdl = "sdl";

    static std::vector<std::string> Names();
    // The back end called name, for world; "sdl" finds its clips as ".wav" files through the
    // world's Resources server. Throws std::invalid_argument for a name not in Names() and
    // AudioError when the device cannot be opened.
    static std::unique_ptr<AudioServer> Create(std::string_view name, const World& world);
};

}  // namespace engine
