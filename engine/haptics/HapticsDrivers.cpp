#include "engine/haptics/HapticsDrivers.h"

#include "engine/core/UnknownDriver.h"
#include "engine/haptics/NullHapticsServer.h"

namespace engine {

std::vector<std::string> HapticsDrivers::Names() {
    return {std::string(kNull)};
}

std::unique_ptr<HapticsServer> HapticsDrivers::Create(std::string_view name) {
    if (name == kNull) {
        return std::make_unique<NullHapticsServer>();
    }
    throw UnknownDriver("haptics", name, Names());
}

}  // namespace engine
