#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "game/race/HeadlessRace.h"

namespace engine {
class Resources;
class World;
}  // namespace engine

namespace game {

// How the player's racer is driven in a headless race.
struct RaceDriver {
    bool switches = true;        // off: the player keeps running
    float reactionDelay = 0.0F;  // seconds each switch comes late (RaceAutopilot's late player)
    bool untilResult = false;    // end once the first racer is through; the other is untimed
};

// Builds the level's template "Levels/Level{id}" in world and races its Level headless: Init,
// then Play, and the first racer in the finish decides the result as in the game. To time both
// racers the race then lets them run on until both are through the finish or the race's time
// bound (twice the time a runner needs for the start-to-finish distance, and ten seconds) has
// passed; the level is removed again. The bot follows its switch zones; with playerSwitches the
// player is driven by the autopilot, otherwise it keeps running. world needs a Resources server
// whose registry knows the game's types, a PhysicsServer and a TweenServer (a game world,
// game/core/GameWorld.h, has them all). Throws std::invalid_argument for a level without a
// template and std::logic_error for a world or level that cannot race. onFrame, when given,
// hears the number of each race frame (0 first) just before it runs.
RaceReport RunHeadlessRace(engine::World& world, uint32_t levelId, bool playerSwitches,
                           const std::function<void(int64_t frame)>& onFrame = {});
// The same with the player driven as driver says.
RaceReport RunHeadlessRace(engine::World& world, uint32_t levelId, const RaceDriver& driver,
                           const std::function<void(int64_t frame)>& onFrame = {});

// Races one level as above in a fresh headless game world over the resources under
// resourcesRoot.
RaceReport RunHeadlessRace(const std::filesystem::path& resourcesRoot, uint32_t levelId,
                           bool playerSwitches);

// The ids of the levels the resources hold (the templates "Levels/Level{id}"), smallest first.
std::vector<uint32_t> LevelIds(const engine::Resources& resources);

}  // namespace game
