#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/autogen/ConfRecords.h"

namespace engine {
class Template;
}

namespace game {

// One entry of the level catalogue.
struct LevelData {
    EnumLevelType Type = EnumLevelType::COMMON;
    uint32_t ID = 0;

    explicit LevelData(const ConfLevelData& conf) : Type(conf.levelType), ID(conf.levelID) {}
    friend bool operator==(const LevelData&, const LevelData&) = default;
};

// The level catalogue: every level with its type, the default order and the patterns later
// sequences are generated from. It reads the record in place (the configuration owns it and
// outlives the catalogue), so the default order it hands out is the record's own list.
class LevelSettings {
public:
    using Predicate = std::function<bool(const LevelData&)>;

    // Throws std::logic_error "Default sequence has tutorial level." when the default order
    // names a tutorial level.
    explicit LevelSettings(const ConfGameLevels& config);

    const std::vector<uint32_t>& DefaultSequence() const { return _config.original; }
    const std::vector<EnumLevelType>& DefaultPattern() const {
        return _config.originalPattern.sequence;
    }
    const std::vector<ConfLevelsPattern>& Patterns() const { return _config.customPatterns; }
    const std::vector<LevelData>& GetAll() const { return _levels; }
    int TutorialLenght() const { return _tutorialLength; }
    bool HasTutorial() const { return _tutorialLength > 0; }

    // Throw std::invalid_argument naming "conditional" for an empty predicate.
    std::vector<LevelData> GetBy(const Predicate& conditional) const;
    std::vector<uint32_t> GetIDsBy(const Predicate& conditional) const;

    // A pattern drawn uniformly by the world's generator; std::out_of_range when there is none.
    const std::vector<EnumLevelType>& GetRandomPattern() const;

    static std::string GetTemplatePath(uint32_t id);
    // The level's template; NullResourcesLoadException when it is missing.
    static const engine::Template& GetTemplateByID(uint32_t id);

private:
    const ConfGameLevels& _config;
    std::vector<LevelData> _levels;
    int _tutorialLength = 0;
};

}  // namespace game
