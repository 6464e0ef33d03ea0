#include "engine/audio/AudioDrivers.h"

#include <stdexcept>

#include "engine/audio/NullAudioServer.h"

namespace engine {

std::vector<std::string> AudioDrivers::Names() {
    return {std::string(kNull)};
}

std::unique_ptr<AudioServer> AudioDrivers::Create(std::string_view name, const World& world) {
    if (name == kNull) {
        return std::make_unique<NullAudioServer>(world);
    }
    std::string valid;
    for (const std::string& known : Names()) {
        valid += (valid.empty() ? "" : ", ") + known;
    }
    throw std::invalid_argument("unknown audio driver \"" + std::string(name) +
                                "\" (valid: " + valid + ")");
}

}  // namespace engine
