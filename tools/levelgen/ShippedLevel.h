#pragma once

#include <nlohmann/json.hpp>

#include "tools/levelgen/LevelLayout.h"

namespace levelgen {

// The level template as the game ships it: the course's geometry, then its coin gates and its
// presentation (crown, spectators), each read from its own key of the course file.
nlohmann::ordered_json BuildShippedLevel(const CourseDescription& course,
                                         const nlohmann::json& document);

}  // namespace levelgen
