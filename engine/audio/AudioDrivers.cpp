#include "engine/audio/AudioDrivers.h"

#include "engine/audio/NullAudioServer.h"
#include "engine/core/UnknownDriver.h"

namespace engine {

std::vector<std::string> AudioDrivers::Names() {
    return {std::string(kNull)};
}

std::unique_ptr<AudioServer> AudioDrivers::Create(std::string_view name, const World& world) {
    if (name == kNull) {
        return std::make_unique<NullAudioServer>(world);
    }
    throw UnknownDriver("audio", name, Names());
}

}  // namespace engine
