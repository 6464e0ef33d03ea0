#include "engine/haptics/HapticsServer.h"

#include <stdexcept>
#include <string>

namespace engine {

void HapticsServer::Continuous(float intensity, float seconds) {
    // Written so that NaN fails too.
    if (!(intensity >= 0.0F && intensity <= 1.0F)) {
        throw std::invalid_argument("a haptic intensity must be between 0 and 1, not " +
                                    std::to_string(intensity));
    }
    if (!(seconds > 0.0F)) {
        throw std::invalid_argument("a continuous haptic needs a duration above 0 s, not " +
                                    std::to_string(seconds));
    }
    PlayContinuous(intensity, seconds);
}

}  // namespace engine
