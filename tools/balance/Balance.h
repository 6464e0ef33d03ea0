#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace balance {

// How hard the balance looks for each level's reaction window.
struct BalanceOptions {
    float longestDelay = 3.0F;  // a window this wide or wider reads as this
    float resolution = 0.01F;   // the bisection stops when its bounds are this close
    // Delays at which a full race checks that the late player still finishes.
    std::vector<float> strandDelays = {0.25F, 0.5F, 1.0F, 2.0F};
};

// What the balance measures of one level.
struct LevelBalance {
    uint32_t id = 0;
    std::string type;           // the catalogue's type, empty when the catalogue does not list it
    bool winnable = false;      // the player wins with no delay at all
    float window = 0.0F;        // the largest reaction delay that still wins, in seconds
    bool windowCapped = false;  // it still wins at BalanceOptions::longestDelay
    float margin = 0.0F;        // the bot's finish time less the player's, with no delay
    int switches = 0;           // the switches the course asks for (the bot's switch zones)
    float length = 0.0F;        // the bot's finish time: how long the race lasts
    bool botFinishes = false;   // within the race's time bound, when the player has no delay
    bool neverSwitchingLoses = false;
    // The first delay of BalanceOptions::strandDelays at which the player did not finish.
    std::vector<float> strandedAt;
};

// The level catalogue's order and types, as the design data writes them.
struct Catalogue {
    std::vector<uint32_t> tutorial;                       // the tutorial levels, in catalogue order
    std::vector<uint32_t> defaultOrder;                   // after the tutorial
    std::vector<std::pair<uint32_t, std::string>> types;  // level id and type name
    std::vector<std::vector<std::string>> patterns;       // the patterns of later sequences

    std::string TypeOf(uint32_t id) const;
};

// Reads the design data's level catalogue ({"original": [...], "levels": [{"levelID",
// "levelType"}], "customPatterns": [{"sequence": [...]}]}). std::invalid_argument when it
// has not that shape.
Catalogue ReadCatalogue(const nlohmann::json& document);

// Sequences generated from the catalogue's patterns by the game's own sequence builder, in a
// world of this seed: count of them, each from a pattern drawn as the game draws it.
std::vector<std::vector<uint32_t>> GeneratedSequences(const Catalogue& catalogue, uint32_t seed,
                                                      int count);

// Measures one level in world (a game world over the resources that hold it).
LevelBalance MeasureLevel(engine::World& world, uint32_t levelId, const BalanceOptions& options);

// The switch zones of a level template: the switches its course asks of a racer.
int CountSwitches(const nlohmann::json& levelTemplate);

// One row per level.
std::string FormatTable(const std::vector<LevelBalance>& levels);
std::string FormatCsv(const std::vector<LevelBalance>& levels);

// A stretch of the plot: a name ("tutorial", "default order", "generated 1") and its levels.
struct PlotSection {
    std::string name;
    std::vector<uint32_t> levels;
};

// The reaction window and the race length along the sections, as an SVG picture.
std::string PlotSvg(const std::vector<PlotSection>& sections,
                    const std::vector<LevelBalance>& levels);

// What the curve asks of the levels: every level winnable with no delay, no late player
// stranded, the player who never switches losing, none below 0.25 s and the boss the least of
// its sequence; tutorial windows of at least 1.0 s; the first three of the default order at
// least 0.6 s and, along the default order, no step up of more than 0.1 s from one level to
// the next except after the reward level. Generated sequences keep to the bounds that do not
// depend on their order. One line per problem; none when the levels keep within it.
std::vector<std::string> CheckCurve(const PlotSection& tutorial, const PlotSection& defaultOrder,
                                    const std::vector<PlotSection>& generated,
                                    const std::vector<LevelBalance>& levels);

// A resources folder that holds the shipped resources but the levels of courses in place of
// the shipped levels: links to everything else under shipped, written under folder.
void MakeResourcesWithCourses(const std::filesystem::path& shipped, const nlohmann::json& courses,
                              const std::filesystem::path& folder);

}  // namespace balance
