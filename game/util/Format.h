#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/util/Text.h"

namespace game {

// Fills positional placeholders: "{0}", "{1}", ... take the values by index, "{0:D3}" pads an
// integer value with zeros to at least three digits, "{{" and "}}" stand for single braces.
// A placeholder without a value, an unknown format or an unbalanced brace raises
// std::invalid_argument naming the format.
std::string FormatList(std::string_view format, std::span<const std::string> values);

template <class... Args>
std::string Format(std::string_view format, const Args&... values) {
    const std::vector<std::string> texts{ToText(values)...};
    return FormatList(format, texts);
}

}  // namespace game
