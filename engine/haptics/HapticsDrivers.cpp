#include "engine/haptics/HapticsDrivers.h"

#include <stdexcept>

#include "engine/haptics/NullHapticsServer.h"

namespace engine {

std::vector<std::string> HapticsDrivers::Names() {
    return {std::string(kNull)};
}

std::unique_ptr<HapticsServer> HapticsDrivers::Create(std::string_view name) {
    if (name == kNull) {
        return std::make_unique<NullHapticsServer>();
    }
    std::string valid;
    for (const std::string& known : Names()) {
        valid += (valid.empty() ? "" : ", ") + known;
    }
    throw std::invalid_argument("unknown haptics driver \"" + std::string(name) +
                                "\" (valid: " + valid + ")");
}

}  // namespace engine
