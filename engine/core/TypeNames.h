#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The name of a type as its source spells it, with namespaces: "engine::Image". Messages name
// types this way rather than by the compiler's mangled names.
std::string DemangledName(const std::type_info& type);

}  // namespace engine
