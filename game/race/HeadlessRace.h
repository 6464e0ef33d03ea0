#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace game {

// The outcome of one headless race.
struct RaceReport {
    enum class Winner { None, Player, Bot };

    uint32_t levelId = 0;
    std::optional<float> playerTime;  // seconds to the finish; none: did not finish in time
    std::optional<float> botTime;
    Winner winner = Winner::None;
    float timeLimit = 0.0F;
    float simulatedSeconds = 0.0F;
    int64_t frames = 0;
};

// The fixed frame time of a headless race.
inline constexpr float kHeadlessFrame = 1.0F / 60.0F;

// Builds the level's template "Levels/Level{id}" in world, races it to the end (both racers
// through the finish, or the level's time bound) and removes it again. The bot follows its
// switch zones; with playerSwitches the player is driven by the autopilot, otherwise it keeps
// running. world needs a Resources server whose registry knows the race's types, a
// PhysicsServer and a TweenServer: a game world (game/core/GameWorld.h) has them all. Throws
// std::invalid_argument for a level without a template and std::logic_error for a world or level
// that cannot race. onFrame, when given, hears the number of each race frame (0 first) just
// before it runs.
RaceReport RunHeadlessRace(engine::World& world, uint32_t levelId, bool playerSwitches,
                           const std::function<void(int64_t frame)>& onFrame = {});

// One line: "level 3: player 41.2 s, bot 43.0 s, winner player"; a racer that did not finish
// reads "player dnf", a race without a finisher "winner none".
std::string FormatRaceReport(const RaceReport& report);

}  // namespace game
