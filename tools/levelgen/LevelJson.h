#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace levelgen {

// A level template as the game ships it: objects and long lists one entry to a line, indented
// by two, while a list of plain values (a position, a size, a mask) stays on one line, as in
// "position": [0, 1, 40], so that the files read and diff well. Ends with a newline.
std::string FormatLevelJson(const nlohmann::ordered_json& level);

}  // namespace levelgen
