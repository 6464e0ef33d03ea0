#include "game/core/GameRace.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "engine/resources/Resources.h"
#include "game/core/GameWorld.h"

namespace game {

RaceReport RunHeadlessRace(const std::filesystem::path& resourcesRoot, uint32_t levelId,
                           bool playerSwitches) {
    GameWorldOptions options;
    options.resourcesDir = resourcesRoot;
    GameWorld game(std::move(options));
    return RunHeadlessRace(game.world(), levelId, playerSwitches);
}

std::vector<uint32_t> LevelIds(const engine::Resources& resources) {
    std::vector<uint32_t> ids;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(resources.root() / "Levels", ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || !stem.starts_with("Level")) {
            continue;
        }
        const std::string digits = stem.substr(5);
        uint32_t id = 0;
        const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        if (err == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
            std::to_string(id) == digits) {
            ids.push_back(id);
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace game
