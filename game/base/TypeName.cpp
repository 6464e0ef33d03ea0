#include "game/base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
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
