// The level catalogue and the sequences built from it: tutorial counting and its checks, draws
// without repetition until a type runs out, and replays from the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/World.h"
#include "game/base/NullResourcesLoadException.h"
#include "game/core/GameWorld.h"
#include "game/core/LevelSettings.h"
#include "game/core/SequenceBuilder.h"
#include "tests/game/core/CatalogueRecords.h"

namespace game::test {
namespace {

using T = EnumLevelType;

// Two tutorials, four common levels, one reward level and two bosses.
ConfGameLevels Catalogue() {
    // The default order leaves out the tutorials 1 and 2, as the catalogue demands, and also boss
    // 9, so tests can tell the default order from the full list. There is no PVP level, which
    // gives one test a type with nothing to draw.
    ConfGameLevels conf;
    conf.levels = {LevelEntry(1, T::TUTORIAL), LevelEntry(2, T::TUTORIAL), LevelEntry(3, T::COMMON),
                   LevelEntry(4, T::COMMON),   LevelEntry(5, T::COMMON),   LevelEntry(6, T::COMMON),
                   LevelEntry(7, T::REWARD),   LevelEntry(8, T::BOSS),     LevelEntry(9, T::BOSS)};
    conf.original = {3, 4, 5, 6, 7, 8};
    conf.customPatterns = {LevelPattern({T::COMMON, T::REWARD, T::BOSS}),
                           LevelPattern({T::COMMON, T::COMMON, T::BOSS})};
    return conf;
}

class LevelCatalogueTest : public ::testing::Test {
protected:
    // The seed is fixed so that the random draws are the same on every run. The builder takes no
    // world as an argument, so one has to exist before anything is drawn.
    engine::World world{[] {
        engine::WorldConfig config;
        config.seed = 1234;
        return config;
    }()};
    // Each test gets a fresh copy and may change it before building its catalogue.
    ConfGameLevels conf = Catalogue();
};

TEST_F(LevelCatalogueTest, TheCatalogueCountsItsTutorialAndHandsOutTheRecordsOwnOrder) {
    LevelSettings levels(conf);
    EXPECT_EQ(levels.TutorialLenght(), 2);
    EXPECT_TRUE(levels.HasTutorial());
    EXPECT_EQ(levels.GetAll().size(), 9U);
    // Compares addresses: the default order is the record's own vector and not a copy, so the
    // record must outlive the catalogue and whatever is taken from it.
    EXPECT_EQ(&SequenceBuilder::BuildDefault(levels), &conf.original);
    // The tutorial ids go in front of the default order: 1, 2, then 3 to 8. Level 9 stays out
    // because the record's order does not name it.
    EXPECT_EQ(SequenceBuilder::BuildDefaultWithTutorial(levels),
              (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(levels.GetIDsBy([](const LevelData& l) { return l.Type == T::BOSS; }),
              (std::vector<uint32_t>{8, 9}));
    EXPECT_EQ(LevelSettings::GetTemplatePath(3), "Levels/Level3");
    EXPECT_EQ(LevelSettings::GetTemplatePath(12), "Levels/Level12");

    // The record is changed under the first catalogue, which is not used again after this point.
    conf.levels = {LevelEntry(3, T::COMMON)};
    conf.original = {3};
    const LevelSettings noTutorial(conf);
    EXPECT_EQ(noTutorial.TutorialLenght(), 0);
    EXPECT_FALSE(noTutorial.HasTutorial());
}

// The check runs in the constructor, so a bad record never yields a catalogue. The exception is
// caught by hand because its text is compared too.
TEST_F(LevelCatalogueTest, ADefaultOrderThatNamesATutorialLevelIsRefused) {
    conf.original.push_back(2);
    try {
        LevelSettings levels(conf);
        FAIL() << "built a catalogue whose default order holds a tutorial";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Default sequence has tutorial level.");
    }
}

TEST_F(LevelCatalogueTest, MissingArgumentsAndEmptyChoicesAreArgumentErrors) {
    LevelSettings levels(conf);
    // The braces pass an empty predicate, which is refused up front instead of failing when it is
    // called.
    EXPECT_THROW(levels.GetBy({}), std::invalid_argument);
    EXPECT_THROW(levels.GetIDsBy({}), std::invalid_argument);
    std::vector<LevelData> pool;
    EXPECT_THROW(SequenceBuilder::AddRandomLevelToShuffle(levels, pool, nullptr, T::COMMON),
                 std::invalid_argument);
    std::vector<uint32_t> out;
    // The arguments are valid here, but the catalogue has no level of this type, so the choice
    // itself is empty and the error is a different one.
    EXPECT_THROW(SequenceBuilder::AddRandomLevelToShuffle(levels, pool, &out, T::PVP),
                 std::out_of_range);
    // A value outside the listed types matches no level and ends the same way as a type without
    // levels.
    EXPECT_THROW(SequenceBuilder::BuildByPattern(levels, {static_cast<T>(9)}), std::out_of_range);
    // With no patterns left, picking a random one has nothing to choose from.
    conf.customPatterns.clear();
    EXPECT_THROW(LevelSettings(conf).GetRandomPattern(), std::out_of_range);
}

TEST_F(LevelCatalogueTest, APatternDrawsEachTypeWithoutRepeatsUntilItsPoolRunsOut) {
    LevelSettings levels(conf);
    // One lucky order proves little, so the draw is repeated fifty times against the same
    // catalogue, which also shows that one sequence uses up nothing for the next.
    for (int run = 0; run < 50; ++run) {
        const auto seq = SequenceBuilder::BuildByPattern(
            levels, {T::COMMON, T::COMMON, T::COMMON, T::COMMON, T::BOSS, T::BOSS, T::BOSS});
        ASSERT_EQ(seq.size(), 7U);
        // The four common levels appear once each, the two bosses once each before a third
        // boss draw may repeat either.
        EXPECT_EQ(std::set<uint32_t>(seq.begin(), seq.begin() + 4),
                  (std::set<uint32_t>{3, 4, 5, 6}));
        EXPECT_EQ(std::set<uint32_t>(seq.begin() + 4, seq.begin() + 6), (std::set<uint32_t>{8, 9}));
        EXPECT_TRUE(seq[6] == 8 || seq[6] == 9);
    }
}

TEST_F(LevelCatalogueTest, AnEmptiedPoolStaysEmptyAndEachLaterDrawIsFromTheWholeType) {
    LevelSettings levels(conf);
    // The pool starts empty, so even the first draw has to fall back to all the bosses. The call
    // does not refill the pool, which is why repeats are possible from one draw to the next.
    std::vector<LevelData> pool;
    std::vector<uint32_t> out;
    std::set<uint32_t> seen;
    for (int i = 0; i < 40; ++i) {
        SequenceBuilder::AddRandomLevelToShuffle(levels, pool, &out, T::BOSS);
        EXPECT_TRUE(pool.empty());
        seen.insert(out.back());
    }
    // Forty draws are ample for both bosses to turn up, so a fallback stuck on one of them would
    // show.
    EXPECT_EQ(seen, (std::set<uint32_t>{8, 9}));
}

// Builds a world of its own with the given seed and makes eight sequences in it. The pattern
// choice is random as well, so the seed governs both which pattern is used and which levels fill
// it.
std::vector<std::vector<uint32_t>> GeneratedRun(uint32_t seed, const ConfGameLevels& conf) {
    engine::WorldConfig config;
    config.seed = seed;
    engine::World world(config);
    LevelSettings levels(conf);
    std::vector<std::vector<uint32_t>> run;
    for (int i = 0; i < 8; ++i) {
        run.push_back(SequenceBuilder::BuildByPattern(levels, levels.GetRandomPattern()));
    }
    return run;
}

TEST_F(LevelCatalogueTest, TheSameSeedGeneratesTheSameSequencesAndAnotherSeedOthers) {
    // The fixture's world is alive during these runs, yet the results must follow the seed of the
    // world made inside each run. Drawing from one shared generator would make the second run
    // carry on from the first and differ.
    EXPECT_EQ(GeneratedRun(7, conf), GeneratedRun(7, conf));
    EXPECT_NE(GeneratedRun(7, conf), GeneratedRun(8, conf));
}

TEST(LevelTemplatesTest, ALevelTemplateLoadsByIdAndAMissingOneSaysWhichFile) {
    GameWorldOptions options;
    options.resourcesDir = std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
    // The template lookup is static and takes no resources, so a game world over the shipped files
    // must exist first.
    GameWorld game(options);
    EXPECT_NO_THROW(LevelSettings::GetTemplateByID(3));
    try {
        LevelSettings::GetTemplateByID(999);
        FAIL() << "a missing level template loaded";
    } catch (const NullResourcesLoadException& e) {
        // The message has to name the path built from the id, so that a missing level can be
        // traced to its file.
        EXPECT_NE(std::string(e.what()).find("Levels/Level999"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game::test
