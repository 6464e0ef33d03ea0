/*
 * Lists the haptics back ends and builds one by its exact name; an unknown name throws, and the
 * exception is handed the valid names.
 */
#include "engine/haptics/HapticsDrivers.h"

#include "engine/core/UnknownDriver.h"
#include "engine/haptics/NullHapticsServer.h"
#include "engine/haptics/SdlHapticsServer.h"
#include "engine/platform/EngineLog.h"

namespace engine {

std::vector<std::string> HapticsDrivers::Names() {
    return {std::string(kNull), std::string(kSdl)};
}

std::unique_ptr<HapticsServer> HapticsDrivers::Create(std::string_view name) {
    if (name == kNull) {
        return std::make_unique<NullHapticsServer>();
    }
    if (name == kSdl) {
        // Only a std::runtime_error, which the SDL constructor throws, leads to the fallback;
        // other exceptions reach the caller.
        try {
            return std::make_unique<SdlHapticsServer>();
        } catch (const std::runtime_error& e) {
            EngineLog::Warning(std::string(e.what()) + "; playing without haptics");
            return std::make_unique<NullHapticsServer>();
        }
    }
    throw UnknownDriver("haptics", name, Names());
}

}  // namespace engine
