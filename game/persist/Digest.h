#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

using Sha256 = std::array<uint8_t, 32>;

// SHA-256 of the bytes of text.
Sha256 Sha256Of(std::string_view text);
// The same as 64 lower-case hex digits: the form in which device identifiers are kept and shown,
// since the save password is derived from them.
std::string Sha256Hex(std::string_view text);

}  // namespace game
