#include "game/base/TypeName.h"

#include "engine/core/TypeNames.h"

namespace game {

std::string FullTypeName(const std::type_info& type) {
    return engine::DemangledName(type);
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Drop template arguments before looking for the last scope.
    const size_t angle = full.find('<');
    const std::string head = angle == std::string::npos ? full : full.substr(0, angle);
    const size_t scope = head.rfind("::");
    return scope == std::string::npos ? full : full.substr(scope + 2);
}

}  // namespace game
