#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/race/HeadlessRace.h"

namespace engine {
class Resources;
}

namespace game {

// Races one level as RunHeadlessRace(world, ...) does, in a fresh headless game world over
// the resources under resourcesRoot.
RaceReport RunHeadlessRace(const std::filesystem::path& resourcesRoot, uint32_t levelId,
                           bool playerSwitches);

// The ids of the levels the resources hold (the templates "Levels/Level{id}"), smallest first.
std::vector<uint32_t> LevelIds(const engine::Resources& resources);

}  // namespace game
