#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/autogen/ConfRecords.h"
#include "game/configs/Configs.h"
#include "game/economy/LevelReward.h"
#include "game/persist/Inventory.h"

namespace game {

// The rules of the level reward on its record (ConfLevelItemRewards): which configured item is
// being unlocked, how much a won level adds, and giving the item. Every change is made on the
// saved reward; the progression itself lives for one win screen. "Owned" means purchased in the
// inventory. Random draws use the running world's generator. The configuration, the saved
// reward and the inventory outlive it.
class LevelRewardProgression {
public:
    // The current reward item and its progress, clamped to 0 .. MaxProgress.
    class RewardItemProgress {
    public:
        static constexpr float MaxProgress = 100;

        RewardItemProgress() = default;
        RewardItemProgress(const ConfLevelRewardItem* item, float progress) : Item(item) {
            SetProgress(progress);
        }

        const ConfLevelRewardItem* Item = nullptr;

        float Progress() const { return _progress; }
        void SetProgress(float progress);
        bool ProgressIsFull() const { return _progress >= MaxProgress; }
        void AddProgress(float p) { SetProgress(_progress + p); }

    private:
        float _progress = 0;
    };

    // The record at alias (a missing one raises "Invalid config: "). When there is no current
    // item, or it is full, and something configured is not owned yet, a new item is chosen
    // with progress 0.
    LevelRewardProgression(Configs& configs, std::string_view alias, LevelReward& saved,
                           Inventory& inventory);

    // A current reward item exists: false once everything configured is owned.
    bool HasReward() const { return _hasReward; }
    const ConfLevelRewardItem* RewardItem() const { return _rewardItemProgress.Item; }
    float Progress() const { return _rewardItemProgress.Progress(); }
    bool ProgressIsFull() const { return _rewardItemProgress.ProgressIsFull(); }

    // The configured item the saved reward names, with its saved progress; an id no configured
    // item has gives an empty result and false.
    bool TryGetCurrentRewardItemProgress(RewardItemProgress& item) const;

    bool AllRewardItemsIsPurchased() const;
    bool ItemIsMissingInAllRewards(uint32_t itemId) const;
    // The protoIds of the configured items not owned yet, in configuration order.
    std::vector<uint32_t> GetNotBoughtItems() const;
    const ConfLevelRewardItem* GetConfigFromItemId(uint32_t itemId) const;

    // One won level's progress: a uniform draw between the record's bounds, cut to the rest of
    // the way (canCompleteProgress) or to half of it. Nothing without a current item.
    void ChangeProgress(bool canCompleteProgress);
    // Gives the current item's amount to the inventory's purchased items.
    void ApplyItemToInventory();
    // After the item was given: another not-owned item (the given one only when it is the last
    // one left) with startProgress, or no item when everything is owned.
    void TryRandomizeNewItem(float startProgress);
    // Any not-owned item (the current one included) with startProgress, or no item.
    void SetRandomItemReward(float startProgress);
    void ResetItemReward();

private:
    static const ConfBaseShopItem* ShopItemOf(const ConfLevelRewardItem& reward) {
        return reward.item.get();
    }
    bool IsOwned(const ConfLevelRewardItem& reward) const;
    void ChooseFrom(const std::vector<uint32_t>& ids, float startProgress);
    // The current item follows every change of the saved reward.
    void Refresh();

    LevelReward& _saved;
    Inventory& _inventory;
    const ConfLevelItemRewards& _allRewards;
    RewardItemProgress _rewardItemProgress;
    bool _hasReward = false;
};

}  // namespace game
