#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace levelgen {

// What a course file says of a level's loot, under its optional top-level list "loot":
// [{"level": 3, "coinSpawners": 2, "conf": "@loot/poor_spawn_coins", "scoreDisplay": true}].
// A level the list leaves out gets no coin spawners and the score display.
struct LootPlan {
    int coinSpawners = 0;
    std::string conf = "@loot/poor_spawn_coins";
    bool scoreDisplay = true;
};

// The plan of level id. Throws std::invalid_argument naming the level for a list or entry it
// cannot use (not a list, a negative or absurd count, a key it does not know).
LootPlan ReadLootPlan(const nlohmann::json& courses, uint32_t id);

// Adds the plan to a built level template: coin spawners on the player's lane just ahead of
// evenly chosen score items (a trigger that drops the coins as the player runs through), none
// in the last stretch before the finish and never more than there are items to stand by, and
// a canvas with each racer's grade, score bar and floating changes.
void PlaceLoot(const LootPlan& plan, nlohmann::ordered_json& level);

}  // namespace levelgen
