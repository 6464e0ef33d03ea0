/*
 * Checks the arguments of a continuous haptic before the back end's PlayContinuous sees them.
 */
#include "engine/haptics/HapticsServer.h"

#include <stdexcept>
#include <string>

#include "engine/core/Math.h"

namespace engine {

void HapticsServer::Continuous(float intensity, float seconds, float sharpness) {
    RequireUnitInterval("a haptic intensity", intensity);
    RequireUnitInterval("a haptic sharpness", sharpness);
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(seconds > 0.0F)) {
        throw std::invalid_argument("a continuous haptic needs a duration above 0 s, not " +
                                    std::to_string(seconds));
    }
    PlayContinuous(intensity, seconds, sharpness);
}

}  // namespace engine
