/*
 * Builds lists of level ids, either from the default order or by random draws that follow a
 * pattern of level types. BuildByPattern makes one pool per type and hands the matching pool to
 * AddRandomLevelToShuffle for each pattern entry, which removes what it draws. The draws share one
 * generator per world, so the result depends on how many were made before.
 */
#include "game/core/SequenceBuilder.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"

namespace game {
namespace {

constexpr int kLevelTypeCount = 5;  // TUTORIAL .. PVP

struct SequenceRandom {
    std::optional<engine::Random> generator;
};

// Kept apart from the world's own stream, so building a sequence moves no other draw.
constexpr uint32_t kSequenceSalt = 0x5E9B41D3U;

std::vector<LevelData> LevelsOfType(const LevelSettings& levels, EnumLevelType type) {
    return levels.GetBy([type](const LevelData& l) { return l.Type == type; });
}

}  // namespace

engine::Random& SequenceBuilder::Random() {
    engine::World& world = engine::World::Current();
    auto& slot = world.Local<SequenceRandom>();
    // Seeded on first use only. Later calls carry on from the last draw; seeding again would
    // repeat the same picks for each sequence.
    if (!slot.generator)
        slot.generator.emplace(world.seed() ^ kSequenceSalt);
    return *slot.generator;
}

const std::vector<uint32_t>& SequenceBuilder::BuildDefault(const LevelSettings& levels) {
    return levels.DefaultSequence();
}

std::vector<uint32_t> SequenceBuilder::BuildDefaultWithTutorial(const LevelSettings& levels) {
    std::vector<uint32_t> out;
    // A capacity hint, not a limit: a longer list still grows.
    out.reserve(50);
    for (const LevelData& level : levels.GetAll()) {
        if (level.Type == EnumLevelType::TUTORIAL)
            out.push_back(level.ID);
    }
    const auto& rest = levels.DefaultSequence();
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

std::vector<uint32_t> SequenceBuilder::BuildByPattern(const LevelSettings& levels,
                                                      const std::vector<EnumLevelType>& pattern) {
    std::array<std::vector<LevelData>, kLevelTypeCount> pools;
    // The type's numeric value is the pool index, so this relies on the types being numbered from
    // 0 without gaps.
    for (int t = 0; t < kLevelTypeCount; ++t) {
        pools[static_cast<size_t>(t)] = LevelsOfType(levels, static_cast<EnumLevelType>(t));
    }
    std::vector<uint32_t> out;
    for (EnumLevelType type : pattern) {
        const int t = static_cast<int>(type);
        // Checked before indexing, as a value outside the range would read past the pools.
        if (t < 0 || t >= kLevelTypeCount) {
            throw std::out_of_range("Unknown level type " + std::to_string(t) + " in a pattern");
        }
        AddRandomLevelToShuffle(levels, pools[static_cast<size_t>(t)], &out, type);
    }
    return out;
}

void SequenceBuilder::AddRandomLevelToShuffle(const LevelSettings& levels,
                                              std::vector<LevelData>& pool,
                                              std::vector<uint32_t>* shuffled,
                                              EnumLevelType levelType) {
    if (shuffled == nullptr) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'shuffled')");
    }
    std::vector<LevelData> refill;
    // from refers to either the caller's pool or the local refill, so the erase below shrinks the
    // pool only while it has levels. The refill is not put back: with levels 4 and 9 of a type,
    // three entries give both in some order, then either of them again.
    std::vector<LevelData>& from = pool.empty() ? (refill = LevelsOfType(levels, levelType)) : pool;
    if (from.empty()) {
        throw std::out_of_range("The level catalogue has no level of type " +
                                std::to_string(static_cast<int>(levelType)));
    }
    const int index = Random().Range(0, static_cast<int>(from.size()));
    shuffled->push_back(from[static_cast<size_t>(index)].ID);
    from.erase(from.begin() + index);
}

}  // namespace game
