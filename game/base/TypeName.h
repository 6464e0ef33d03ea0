#pragma once

#include <string>
#include <typeinfo>

namespace game {

// The short name of a type as a player-facing tool would show it: "Clock" for game::Clock.
std::string ShortTypeName(const std::type_info& type);

// The full name with namespaces: "game::Clock".
std::string FullTypeName(const std::type_info& type);

}  // namespace game
