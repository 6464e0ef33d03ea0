#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace levelgen {

// What a level shows beside the race: the leader's crown on the level's root, its sky (a blend
// of two looks, Race/Sky, built only where the level is drawn), and a group of
// spectators by the track at each distance the course file's optional "spectators" object lists
// for the level (e.g. "spectators": {"3": [20, 95]}, metres from the start), standing on the
// ground there, built only where the level is drawn (DrawnInstance). Throws std::invalid_argument
// naming the level for a distance not over ground.
void AddLevelPresentation(nlohmann::ordered_json& level, uint32_t levelId,
                          const nlohmann::json& courseFile);

}  // namespace levelgen
