/*
 * Copies the configured levels into a list of types and ids, checks them once on construction and
 * answers queries by filtering that list. The default order and the patterns are read through the
 * held reference instead, so the configuration must stay alive.
 */
#include "game/core/LevelSettings.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"
#include "game/base/Assets.h"

namespace game {
namespace {

// An empty std::function throws only when it is called, so with no levels it would pass unnoticed.
// Checking first gives the same error whatever the catalogue holds.
void RequirePredicate(const LevelSettings::Predicate& conditional) {
    if (!conditional) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'conditional')");
    }
}

}  // namespace

LevelSettings::LevelSettings(const ConfGameLevels& config) : _config(config) {
    _levels.reserve(config.levels.size());
    for (const ConfLevelData& level : config.levels) {
        _levels.emplace_back(level);
    }
    _tutorialLength =
        static_cast<int>(std::count_if(_levels.begin(), _levels.end(), [](const LevelData& l) {
            return l.Type == EnumLevelType::TUTORIAL;
        }));
    // A tutorial id in the default order would come up twice in a sequence that puts the tutorial
    // levels ahead of that order.
    for (const LevelData& level : _levels) {
        if (level.Type == EnumLevelType::TUTORIAL &&
            std::find(config.original.begin(), config.original.end(), level.ID) !=
                config.original.end()) {
            throw std::logic_error("Default sequence has tutorial level.");
        }
    }
}

std::vector<LevelData> LevelSettings::GetBy(const Predicate& conditional) const {
    RequirePredicate(conditional);
    std::vector<LevelData> out;
    std::copy_if(_levels.begin(), _levels.end(), std::back_inserter(out), conditional);
    return out;
}

std::vector<uint32_t> LevelSettings::GetIDsBy(const Predicate& conditional) const {
    RequirePredicate(conditional);
    std::vector<uint32_t> out;
    for (const LevelData& level : _levels) {
        if (conditional(level))
            out.push_back(level.ID);
    }
    return out;
}

const std::vector<EnumLevelType>& LevelSettings::GetRandomPattern() const {
    const auto& patterns = Patterns();
    if (patterns.empty()) {
        throw std::out_of_range("The level catalogue has no patterns to draw from");
    }
    // Relies on Range leaving out its upper bound: with 3 patterns the index is 0, 1 or 2.
    const int index = engine::World::Current().random().Range(0, static_cast<int>(patterns.size()));
    return patterns[static_cast<size_t>(index)].sequence;
}

std::string LevelSettings::GetTemplatePath(uint32_t id) {
    return "Levels/Level" + std::to_string(id);
}

const engine::Template& LevelSettings::GetTemplateByID(uint32_t id) {
    return *Assets::Load<engine::Template>(GetTemplatePath(id));
}

}  // namespace game
