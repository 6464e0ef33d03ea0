// The level reward: its saved state, the progress of won levels, and choosing and giving the
// reward items.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "game/economy/LevelReward.h"
#include "game/economy/LevelRewardProgression.h"
#include "game/persist/GameData.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/support/LogCapture.h"

namespace economy_test {
namespace {

// Names of the reward records that SetUp writes; they differ in their items and in the bounds of a
// winning step.
constexpr const char* kRewards = "@level_rewards/level_reward";
constexpr const char* kFixedSteps = "@level_rewards/forty_per_win";
constexpr const char* kOneItem = "@level_rewards/one_item";
constexpr const char* kEmpty = "@level_rewards/none";

ConfLevelRewardItem RewardItem(uint32_t protoId) {
    ConfLevelRewardItem reward;
    reward.openPreviewIcon = "UI/LevelReward/" + Str(protoId);
    reward.hidedPreviewIcon = "UI/LevelReward/Hidden";
    reward.item = ShopItem(protoId, 0);
    reward.itemType = EnumShopType::SKIN;
    return reward;
}

// Adds four reward records to the configuration and keeps one saved state. Every progression made
// here works on that state, so a later one carries on where an earlier one stopped.
class LevelRewardTest : public EconomyFixture {
protected:
    void SetUp() override {
        // The bounds decide how far a win goes: 20 to 35 leaves room for a random step, while
        // equal bounds such as 40 and 40 make it fixed. All records must be added before
        // LoadConfigs, which packs what has been written so far.
        AddRewards(kRewards, {kClassic, kDiver, kGlider}, 20, 35);
        AddRewards(kFixedSteps, {kDiver, kGlider}, 40, 40);
        AddRewards(kOneItem, {kGlider}, 80, 80);
        AddRewards(kEmpty, {}, 10, 10);
        LoadConfigs();
    }
    void AddRewards(const char* strid, const std::vector<uint32_t>& items, float min, float max) {
        ConfLevelItemRewards record;
        record.strid = strid;
        record.minProgressPerLevel = min;
        record.maxProgressPerLevel = max;
        for (const uint32_t item : items) {
            record.items.push_back(RewardItem(item));
        }
        Add(record);
    }
    // Construction is not passive: when the saved state has no usable item, it chooses one and
    // stores it there.
    LevelRewardProgression Progression(const char* alias) {
        return LevelRewardProgression(configs, alias, saved, inventory);
    }
    // Gives 0 when there is no reward, the same id the saved state holds when it names no item.
    static uint32_t IdOf(const LevelRewardProgression& p) {
        return p.RewardItem() == nullptr ? 0 : p.RewardItem()->item->itemAmount.protoId;
    }
    void Own(uint32_t item) { inventory.AddPurchaseItem(item, 1); }

    LevelReward saved;
};

TEST_F(LevelRewardTest, WinsFillTheProgressAndTheFullItemIsGivenThenTheNext) {
    LevelRewardProgression progression = Progression(kFixedSteps);
    ASSERT_TRUE(progression.HasReward());
    // Either of the two items may be drawn, so the test reads the choice instead of expecting a
    // fixed one.
    const uint32_t first = IdOf(progression);
    EXPECT_EQ(saved.ItemId(), first);
    EXPECT_EQ(saved.Progress(), 0);

    std::vector<float> progress;
    for (int win = 0; win < 3; ++win) {
        progression.ChangeProgress(true);
        progress.push_back(saved.Progress());
        EXPECT_EQ(progression.Progress(), saved.Progress());
    }
    EXPECT_EQ(progress, (std::vector<float>{40, 80, 100}));  // the last step is cut to 20
    EXPECT_TRUE(progression.ProgressIsFull());

    // The item has to be in the inventory before the next draw, because owned items are left out
    // of it.
    progression.ApplyItemToInventory();
    EXPECT_EQ(inventory.GetItemAmount(first), 1u);
    progression.TryRandomizeNewItem(0);
    const uint32_t second = first == kDiver ? kGlider : kDiver;
    EXPECT_EQ(saved.ItemId(), second);  // the one left
    EXPECT_EQ(saved.Progress(), 0);

    // The next win screen carries on with it; giving it leaves nothing to unlock.
    LevelRewardProgression next = Progression(kFixedSteps);
    EXPECT_EQ(IdOf(next), second);
    for (int win = 0; win < 3; ++win) {
        next.ChangeProgress(true);
    }
    next.ApplyItemToInventory();
    next.TryRandomizeNewItem(0);
    // HaveItem stays true although the id is 0, so it does not tell whether an item is left to
    // win; HasReward does.
    EXPECT_TRUE(saved.HaveItem());
    EXPECT_EQ(saved.ItemId(), 0u);
    EXPECT_EQ(saved.Progress(), 0);
    EXPECT_FALSE(next.HasReward());
    EXPECT_TRUE(next.AllRewardItemsIsPurchased());
    EXPECT_FALSE(Progression(kFixedSteps).HasReward());
}

TEST_F(LevelRewardTest, WithoutCompletingAWinClosesHalfTheGap) {
    LevelRewardProgression progression = Progression(kOneItem);
    std::vector<float> progress;
    for (int win = 0; win < 3; ++win) {
        progression.ChangeProgress(false);
        progress.push_back(saved.Progress());
    }
    // From 0 the gap of 100 is halved to reach 50, then 75, then 87.5. The record's step of 80
    // plays no part, and the halves are exact in a float, so comparing for equality works.
    EXPECT_EQ(progress, (std::vector<float>{50, 75, 87.5F}));
    EXPECT_FALSE(progression.ProgressIsFull());
}

TEST_F(LevelRewardTest, StepsAreDrawnBetweenTheBoundsAndReplayFromTheSeed) {
    auto run = [&](uint32_t seed) {
        // This world supplies the random draws, so it must exist before the progression, whose
        // constructor already chooses an item.
        engine::World seeded(WorldIn(dir.path(), seed));
        // Clears what the previous run left, so that runs with the same seed start from the same
        // state.
        saved.ResetItemWithProgress();
        LevelRewardProgression progression = Progression(kRewards);
        std::vector<float> steps;
        while (!progression.ProgressIsFull()) {
            const float before = progression.Progress();
            progression.ChangeProgress(true);
            const float step = progression.Progress() - before;
            steps.push_back(step);
            // The last step is cut at 100 and may be shorter than 20, so the bounds are checked
            // for the steps before it.
            if (!progression.ProgressIsFull()) {
                EXPECT_GE(step, 20);
                EXPECT_LE(step, 35);
            }
        }
        // Three steps of at most 35 can reach 105, but two cannot reach 100; five steps of at
        // least 20 always do.
        EXPECT_GE(steps.size(), 3u);
        EXPECT_LE(steps.size(), 5u);
        return steps;
    };
    const std::vector<float> first = run(11);
    EXPECT_EQ(run(11), first);
    std::set<std::vector<float>> runs;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        runs.insert(run(seed));
    }
    EXPECT_GT(runs.size(), 1u);
}

struct SavedRewardCase {
    const char* name;
    uint32_t itemId;
    float progress;
    // Whether construction must leave the saved item and progress untouched, or choose an item and
    // start from 0.
    bool keptAsItIs;
};

class SavedRewardTest : public LevelRewardTest,
                        public ::testing::WithParamInterface<SavedRewardCase> {};

TEST_P(SavedRewardTest, ConstructionKeepsAValidItemAndChoosesAgainOtherwise) {
    const SavedRewardCase& c = GetParam();
    DataGame data;
    data.progress.levelReward.itemId = c.itemId;
    data.progress.levelReward.progress = c.progress;
    // The state has to be loaded before the progression is built, since the constructor is what
    // judges it.
    saved.Load(data);

    LevelRewardProgression progression = Progression(kRewards);
    ASSERT_TRUE(progression.HasReward());
    if (c.keptAsItIs) {
        EXPECT_EQ(saved.ItemId(), c.itemId);
        EXPECT_EQ(saved.Progress(), c.progress);
    } else {
        // The replacement is random, so the test only asks that it is one of the configured items.
        EXPECT_FALSE(progression.ItemIsMissingInAllRewards(saved.ItemId())) << saved.ItemId();
        EXPECT_EQ(saved.Progress(), 0);
    }
    EXPECT_EQ(IdOf(progression), saved.ItemId());
    EXPECT_EQ(progression.Progress(), saved.Progress());
}

// Progress of exactly 100 is treated like 150: neither is kept, and an item is chosen afresh with
// progress 0. An unknown item also loses its progress, though 60 would be valid.
INSTANTIATE_TEST_SUITE_P(
    Saved, SavedRewardTest,
    ::testing::Values(SavedRewardCase{"ConfiguredItemPartlyDone", kDiver, 45, true},
                      SavedRewardCase{"NoItem", 0, 0, false},
                      SavedRewardCase{"ItemNoLongerConfigured", kUnknown, 60, false},
                      SavedRewardCase{"ProgressAboveFull", kDiver, 150, false},
                      SavedRewardCase{"ProgressExactlyFull", kGlider, 100, false}),
    [](const ::testing::TestParamInfo<SavedRewardCase>& info) { return info.param.name; });

TEST_F(LevelRewardTest, ProgressReadsClampedWithoutChangingTheSave) {
    // A negative value passes construction unchanged. It reads as 0 through the progression while
    // the saved state keeps -30.
    saved.ChangeItemWithProgress(kDiver, -30);
    LevelRewardProgression progression = Progression(kRewards);
    LevelRewardProgression::RewardItemProgress current;
    ASSERT_TRUE(progression.TryGetCurrentRewardItemProgress(current));
    EXPECT_EQ(current.Progress(), 0);
    EXPECT_EQ(saved.Progress(), -30);

    // Far more than the gap, to show that the sum is cut at MaxProgress.
    current.AddProgress(250);
    EXPECT_EQ(current.Progress(), LevelRewardProgression::RewardItemProgress::MaxProgress);
    EXPECT_TRUE(current.ProgressIsFull());
}

TEST_F(LevelRewardTest, OwnedItemsAreNeverChosen) {
    Own(kClassic);
    Own(kGlider);
    LevelRewardProgression progression = Progression(kRewards);
    // Two of the three items are owned, so one candidate is left and the draw has a certain
    // result.
    EXPECT_EQ(progression.GetNotBoughtItems(), (std::vector<uint32_t>{kDiver}));
    EXPECT_EQ(saved.ItemId(), kDiver);
    EXPECT_FALSE(progression.AllRewardItemsIsPurchased());
    EXPECT_TRUE(progression.ItemIsMissingInAllRewards(kBadge));
    // Compares addresses: the answer points into the loaded configuration, where kGlider is the
    // third item, and it is found even though it is owned.
    EXPECT_EQ(progression.GetConfigFromItemId(kGlider),
              &configs.Get<ConfLevelItemRewards>(kRewards).items[2]);
    EXPECT_EQ(progression.GetConfigFromItemId(kBadge), nullptr);

    Own(kDiver);
    // With the saved item cleared, construction has to choose again and finds no candidate.
    saved.ResetItemWithProgress();
    LevelRewardProgression allOwned = Progression(kRewards);
    EXPECT_FALSE(allOwned.HasReward());
    EXPECT_EQ(allOwned.RewardItem(), nullptr);
    allOwned.ChangeProgress(true);  // nothing to fill
    allOwned.ApplyItemToInventory();
    EXPECT_EQ(saved.Progress(), 0);
    EXPECT_EQ(inventory.GetItemAmount(kDiver), 1u);

    EXPECT_FALSE(Progression(kEmpty).HasReward());
    // An empty item list counts as everything purchased, so this answer does not prove that the
    // player owns anything.
    EXPECT_TRUE(Progression(kEmpty).AllRewardItemsIsPurchased());
}

TEST_F(LevelRewardTest, TheNextItemIsAnotherOneWhileOthersAreLeft) {
    LevelRewardProgression progression = Progression(kRewards);
    // A draw that could return the current item would repeat it about once in three, so twenty
    // rounds make such a repeat very likely to show.
    for (int round = 0; round < 20; ++round) {
        const uint32_t current = saved.ItemId();
        // The argument becomes the starting progress of the new item.
        progression.TryRandomizeNewItem(5);  // refused, say: the item is not given
        EXPECT_NE(saved.ItemId(), current);
        EXPECT_FALSE(progression.ItemIsMissingInAllRewards(saved.ItemId()));
        EXPECT_EQ(saved.Progress(), 5);
        EXPECT_EQ(IdOf(progression), saved.ItemId());
    }
    // Unlike a new draw, this leaves the state without an item, and the progression has no reward
    // until one is chosen again.
    progression.ResetItemReward();
    EXPECT_EQ(saved.ItemId(), 0u);
    EXPECT_FALSE(progression.HasReward());
}

TEST_F(LevelRewardTest, SavedStateGoesThroughTheSaveFile) {
    {
        // The inner block ends this GameData before a second one opens the same save.
        GameData data("0.01.2", world);
        data.RegisterPersistentStructures({&inventory, &saved});
        ASSERT_EQ(data.TryLoadOrCreateNew().Status, LoadOrCreateStatus::NEW);
        EXPECT_EQ(saved.ItemId(), 0u);  // a new state names no item
        // Built after the load, because a new state would otherwise overwrite the item chosen
        // here.
        LevelRewardProgression progression = Progression(kFixedSteps);
        progression.ChangeProgress(true);
        ASSERT_EQ(data.SaveLocal().Code, PersistCode::OK);
    }
    const uint32_t chosen = saved.ItemId();
    // A separate object, so its item and its progress of 40, one fixed step, can only have come
    // from the file.
    LevelReward loaded;
    GameData data("0.01.2", world);
    data.RegisterPersistentStructures({&inventory, &loaded});
    ASSERT_EQ(data.TryLoadOrCreateNew().Status, LoadOrCreateStatus::LOAD);
    EXPECT_TRUE(loaded.HaveItem());
    EXPECT_EQ(loaded.ItemId(), chosen);
    EXPECT_EQ(loaded.Progress(), 40);
}

TEST_F(LevelRewardTest, LoadTakesItemZeroAndRefusesAProgressThatIsNoNumber) {
    DataGame data;
    data.progress.levelReward.itemId = 0;
    data.progress.levelReward.progress = 12.5F;
    // Constructing from the data loads it in the same way as Load. Item 0 is accepted and counts
    // as a state that has been set.
    LevelReward reward(data);
    EXPECT_TRUE(reward.HaveItem());
    EXPECT_EQ(reward.ItemId(), 0u);
    EXPECT_EQ(reward.Progress(), 12.5F);
    EXPECT_EQ(reward.TakeRefusedValues(), 0);

    // Has to be in place before the load below, so that it catches the error logged there.
    engine::test::LogCapture log;
    data.progress.levelReward.itemId = kDiver;
    data.progress.levelReward.progress = std::numeric_limits<float>::quiet_NaN();
    reward.Load(data);
    // Only the bad field is refused: the item from the same record is taken, and the progress
    // becomes 0.
    EXPECT_EQ(reward.ItemId(), kDiver);
    EXPECT_EQ(reward.Progress(), 0);
    EXPECT_EQ(reward.TakeRefusedValues(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "progress.levelReward.progress"));

    DataGame out;
    // The state remains usable after a refusal, and a new progress is saved beside the loaded
    // item.
    reward.SetProgress(64);
    reward.Save(out);
    EXPECT_EQ(out.progress.levelReward.itemId, kDiver);
    EXPECT_EQ(out.progress.levelReward.progress, 64);
}

}  // namespace
}  // namespace economy_test
