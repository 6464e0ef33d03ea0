#include "engine/haptics/HapticsDrivers.h"

#include "engine/core/UnknownDriver.h"
#include "engine/haptics/NullHapticsServer.h"
#include "engine/haptics/SdlHapticsServer.h"

namespace engine {

std::vector<std::string> HapticsDrivers::Names() {
    return {std::string(kNull), std::string(kSdl)};
}

std::unique_ptr<HapticsServer> HapticsDrivers::Create(std::string_view name) {
    if (name == kNull) {
        return std::make_unique<NullHapticsServer>();
    }
    if (name == kSdl) {
        return std::make_unique<SdlHapticsServer>();
    }
    throw UnknownDriver("haptics", name, Names());
}

}  // namespace engine
