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
    // world's Resources server; when no device opens it warns and gives the null mixer, so
    // the game goes on silently. Throws std::invalid_argument for a name not in Names().
    static std::unique_ptr<AudioServer> Create(std::string_view name, const World& world);
};

}  // namespace engine
