// Where the player's progress points: the default order, generated sequences for ever, the
// tutorial and how a reload places a player in or past it, and the saved form.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/World.h"
#include "game/core/LevelSettings.h"
#include "game/core/PlayerProgress.h"
#include "tests/game/core/CatalogueRecords.h"

namespace game::test {
namespace {

using T = EnumLevelType;

// Levels 1 .. 10 common in the default order, 11 a reward level, 12 a boss; with tutorial, the
// levels 21 and 22 come first.
ConfGameLevels Catalogue(bool withTutorial) {
    ConfGameLevels conf;
    for (uint32_t id = 1; id <= 10; ++id) {
        conf.levels.push_back(LevelEntry(id, T::COMMON));
        conf.original.push_back(id);
    }
    conf.levels.push_back(LevelEntry(11, T::REWARD));
    conf.levels.push_back(LevelEntry(12, T::BOSS));
    if (withTutorial) {
        conf.levels.push_back(LevelEntry(21, T::TUTORIAL));
        conf.levels.push_back(LevelEntry(22, T::TUTORIAL));
    }
    conf.customPatterns = {LevelPattern({T::COMMON, T::REWARD, T::BOSS}),
                           LevelPattern({T::COMMON, T::COMMON, T::BOSS})};
    return conf;
}

DataGame Saved(uint32_t completed, uint32_t position, std::vector<uint32_t> sequence) {
    DataGame data;
    data.progress.completed = completed;
    data.progress.position = position;
    data.progress.sequence = std::move(sequence);
    return data;
}

class PlayerProgressTest : public ::testing::Test {
protected:
    engine::World world;
    ConfGameLevels plainConf = Catalogue(false);
    ConfGameLevels tutorialConf = Catalogue(true);
    LevelSettings plain{plainConf};
    LevelSettings withTutorial{tutorialConf};
};

TEST_F(PlayerProgressTest, PastTheDefaultOrderAValidSavedPositionIsKept) {
    PlayerProgress progress(plain);
    DataGame data = Saved(13, 1, {4, 11, 12});
    progress.Load(data);
    EXPECT_EQ(progress.Sequence(), (std::vector<uint32_t>{4, 11, 12}));
    EXPECT_EQ(progress.LevelId(), 11U);
    EXPECT_EQ(progress.Level(), 13);
}

TEST_F(PlayerProgressTest, InsideTheDefaultOrderTheSaveIsIgnoredAndTheCountPlaces) {
    PlayerProgress progress(plain);
    DataGame data = Saved(7, 2, {12, 12, 12});
    progress.Load(data);
    EXPECT_EQ(progress.Sequence(), plainConf.original);
    EXPECT_EQ(progress.PositionInSequence(), 7U);
    EXPECT_EQ(progress.LevelId(), 8U);
}

TEST_F(PlayerProgressTest, TheEndOfASequenceOrABadSavedPositionStartsAGeneratedOne) {
    for (const uint32_t saved : {2U, 3U, 99U}) {
        SCOPED_TRACE(saved);
        PlayerProgress progress(plain);
        DataGame data = Saved(20, saved, {4, 11, 12});
        progress.Load(data);
        if (saved == 2) {
            EXPECT_EQ(progress.LevelId(), 12U);
            progress.IncreaseLevel();  // the last position
        }
        EXPECT_EQ(progress.PositionInSequence(), 0U);
        EXPECT_EQ(progress.Sequence().size(), 3U);   // one of the two patterns
        EXPECT_EQ(progress.Sequence().back(), 12U);  // both end with the boss
    }
}

TEST_F(PlayerProgressTest, ASavedSequenceNamingAnUnknownLevelIsRefused) {
    PlayerProgress progress(plain);
    DataGame data = Saved(20, 0, {4, 777, 12});
    progress.Load(data);
    EXPECT_EQ(progress.TakeRefusedValues(), 1);
    EXPECT_EQ(progress.PositionInSequence(), 0U);
    EXPECT_EQ(progress.Sequence().back(), 12U);
}

TEST_F(PlayerProgressTest, TheTutorialComesFirstAndLeavesTheSequenceWhenItIsOver) {
    PlayerProgress progress(withTutorial);
    DataGame fresh;
    progress.Load(fresh);
    EXPECT_FALSE(progress.TutorialIsOver);
    EXPECT_EQ(progress.LevelId(), 21U);
    progress.IncreaseLevel();
    EXPECT_EQ(progress.LevelId(), 22U);
    EXPECT_FALSE(progress.TutorialIsOver);
    progress.IncreaseLevel();
    EXPECT_TRUE(progress.TutorialIsOver);
    EXPECT_EQ(progress.Sequence(), tutorialConf.original);
    EXPECT_EQ(progress.PositionInSequence(), 0U);
    EXPECT_EQ(progress.LevelId(), 1U);
}

// The rule for a reload in or past the tutorial: wherever the player stopped, saving and
// loading into a fresh progress points at the very level the running one does, through the
// tutorial, the default order and generated sequences alike.
TEST_F(PlayerProgressTest, AReloadAfterAnyNumberOfLevelsPointsAtTheSameLevel) {
    for (const LevelSettings* levels : {&plain, &withTutorial}) {
        PlayerProgress running(*levels);
        DataGame fresh;
        running.Load(fresh);
        for (int completed = 0; completed < 30; ++completed) {
            SCOPED_TRACE(testing::Message()
                         << "tutorial " << levels->HasTutorial() << ", completed " << completed);
            DataGame data;
            running.Save(data);
            PlayerProgress reloaded(*levels);
            reloaded.Load(data);
            ASSERT_EQ(reloaded.Level(), completed);
            ASSERT_EQ(reloaded.LevelId(), running.LevelId());
            EXPECT_EQ(reloaded.TutorialIsOver.Value(), running.TutorialIsOver.Value());
            running.IncreaseLevel();
        }
    }
}

TEST_F(PlayerProgressTest, TheLevelRewardIsSavedWithTheProgress) {
    PlayerProgress progress(plain);
    DataGame data = Saved(0, 0, {});
    data.progress.levelReward.itemId = 42;
    data.progress.levelReward.progress = 37.5F;
    progress.Load(data);
    EXPECT_EQ(progress.LevelReward().ItemId(), 42U);
    progress.LevelReward().SetProgress(80.0F);
    progress.IncreaseLevel();
    DataGame out;
    progress.Save(out);
    EXPECT_EQ(out.progress.levelReward.itemId, 42U);
    EXPECT_EQ(out.progress.levelReward.progress, 80.0F);
    EXPECT_EQ(out.progress.completed, 1U);
    EXPECT_EQ(out.progress.position, 1U);
    EXPECT_EQ(out.progress.sequence, plainConf.original);
}

TEST_F(PlayerProgressTest, APositionOutsideTheSequenceIsAnOutOfRangeError) {
    PlayerProgress progress(plain);  // nothing loaded: an empty sequence
    EXPECT_THROW(progress.LevelId(), std::out_of_range);
}

}  // namespace
}  // namespace game::test
