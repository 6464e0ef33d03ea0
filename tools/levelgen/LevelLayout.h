#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace levelgen {

// One stretch of a course, along +z.
struct CourseSection {
    enum class Kind { Run, Water, Gap, Fan };

    Kind kind = Kind::Run;
    float length = 0.0F;  // run: ground; water: open water before the exit ramp; gap: the void
    float drop = 0.0F;    // gap: how much lower the far side is
    float rise = 0.0F;    // fan: how much higher the far side is
    int items = 0;        // run: score items in each lane
    int arcs = 0;         // run: groups of three score arcs in each lane
};

// A level in compact form: what the level generator expands into a level template.
struct CourseDescription {
    uint32_t id = 0;
    std::string type;       // the catalogue's level type, for the record only
    float botDelay = 0.5F;  // how late the bot reacts at shores, exits and landings
    std::vector<CourseSection> sections;
};

// Reads {"levels": [{"id": 1, "type": "TUTORIAL", "botDelay": 0.8,
//   "course": [{"run": 30, "items": 2}, {"water": 20}, {"gap": 10, "drop": 4},
//              {"fan": 24, "rise": 3}, {"run": 25, "arcs": 1}]}]}.
// Throws std::invalid_argument naming the level and section of anything it cannot use,
// including courses a racer could not get through (a gap too long for its drop, a run too
// short to reach full speed before the next edge).
std::vector<CourseDescription> ParseCourses(const nlohmann::json& document);

// The course file's "recovery": for each kind of piece ("run", "water", "gap", "fan"), how a
// player who switches late there still gets through. Throws std::invalid_argument when it is
// missing, names an unknown kind, leaves a kind out or holds anything but text.
std::map<std::string, std::string> ParseRecoveryNotes(const nlohmann::json& document);

// The level template of a course: the two racers (one racer template used twice), the ground,
// water and pits, fans, the bot's switch zones, score items and arcs, and the finish line.
nlohmann::ordered_json BuildLevelTemplate(const CourseDescription& course);

// The racers' lanes and start, shared with whoever checks a level.
inline constexpr float kPlayerLane = -2.0F;
inline constexpr float kBotLane = 2.0F;
inline constexpr float kStartZ = 2.0F;

}  // namespace levelgen
