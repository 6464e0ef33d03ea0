#include "engine/haptics/HapticsServer.h"

#include <stdexcept>
#include <string>

#include "engine/core/Math.h"

namespace engine {

void HapticsServer::Continuous(float intensity, float seconds) {
    RequireUnitInterval("a haptic intensity", intensity);
    if (!(seconds > 0.0F)) {
        throw std::invalid_argument("a continuous haptic needs a duration above 0 s, not " +
                                    std::to_string(seconds));
    }
    PlayContinuous(intensity, seconds);
}

}  // namespace engine
