#include "engine/core/MissingReferenceError.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine {

namespace {

std::string ReadableName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace

void ThrowMissingReference(const std::type_info& type, bool wasSet) {
    const std::string name = ReadableName(type);
    throw MissingReferenceError(wasSet ? "The " + name + " behind this reference has been destroyed"
                                       : "The " + name + " reference is not set");
}

}  // namespace engine
