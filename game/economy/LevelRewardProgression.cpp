/*
 * Works out which level reward is current, advances it and picks the next one. The state lives in
 * _saved; _rewardItemProgress and _hasReward are a view of it that Refresh rebuilds after the item
 * changes. New items are drawn by ChooseFrom from the ids not owned yet. Giving an item does not
 * select another, so ApplyItemToInventory is followed by TryRandomizeNewItem.
 */
#include "game/economy/LevelRewardProgression.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/util/ArrayExtensions.h"

namespace game {

void LevelRewardProgression::RewardItemProgress::SetProgress(float progress) {
    // std::clamp would hand NaN straight through, since its comparisons are false, so NaN becomes
    // 0 first; infinities end at a bound.
    _progress = std::isnan(progress) ? 0 : std::clamp(progress, 0.0F, MaxProgress);
}

LevelRewardProgression::LevelRewardProgression(Configs& configs, std::string_view alias,
                                               LevelReward& saved, Inventory& inventory)
    : _saved(saved), _inventory(inventory), _allRewards(configs.Get<ConfLevelItemRewards>(alias)) {
    RewardItemProgress current;
    const bool hasCurrent = TryGetCurrentRewardItemProgress(current);
    // A full item is replaced here too, but once everything is owned the saved item stays as it
    // was.
    if ((!hasCurrent || current.ProgressIsFull()) && !AllRewardItemsIsPurchased()) {
        SetRandomItemReward(0);
    }
    Refresh();
}

bool LevelRewardProgression::TryGetCurrentRewardItemProgress(RewardItemProgress& item) const {
    item = RewardItemProgress();
    if (!_saved.HaveItem()) {
        return false;
    }
    const ConfLevelRewardItem* found = GetConfigFromItemId(_saved.ItemId());
    if (found == nullptr) {
        return false;
    }
    item = RewardItemProgress(found, _saved.Progress());
    return true;
}

bool LevelRewardProgression::IsOwned(const ConfLevelRewardItem& reward) const {
    // The shop item is dereferenced unchecked: callers test it for null first.
    return _inventory.IsPurchasedItem(ShopItemOf(reward)->itemAmount.protoId);
}

// An entry without its shop item names nothing and is passed over everywhere.
bool LevelRewardProgression::AllRewardItemsIsPurchased() const {
    return std::ranges::all_of(_allRewards.items, [&](const ConfLevelRewardItem& reward) {
        return ShopItemOf(reward) == nullptr || IsOwned(reward);
    });
}

bool LevelRewardProgression::ItemIsMissingInAllRewards(uint32_t itemId) const {
    return GetConfigFromItemId(itemId) == nullptr;
}

std::vector<uint32_t> LevelRewardProgression::GetNotBoughtItems() const {
    std::vector<uint32_t> ids;
    for (const ConfLevelRewardItem& reward : _allRewards.items) {
        if (ShopItemOf(reward) != nullptr && !IsOwned(reward)) {
            ids.push_back(ShopItemOf(reward)->itemAmount.protoId);
        }
    }
    return ids;
}

const ConfLevelRewardItem* LevelRewardProgression::GetConfigFromItemId(uint32_t itemId) const {
    for (const ConfLevelRewardItem& reward : _allRewards.items) {
        if (ShopItemOf(reward) != nullptr && ShopItemOf(reward)->itemAmount.protoId == itemId) {
            return &reward;
        }
    }
    return nullptr;
}

void LevelRewardProgression::ChangeProgress(bool canCompleteProgress) {
    if (_rewardItemProgress.Item == nullptr) {
        return;
    }
    const float p = _rewardItemProgress.Progress();
    const float rest = RewardItemProgress::MaxProgress - p;
    // From 40 the rest is 60: a draw of 45 gives 85 when completion is allowed, but is cut to 30
    // and gives 70 when it is not.
    const float limit = canCompleteProgress ? rest : rest * 0.5F;
    const float drawn = engine::World::Current().random().Range(_allRewards.minProgressPerLevel,
                                                                _allRewards.maxProgressPerLevel);
    const float step = std::isfinite(drawn) ? std::clamp(drawn, 0.0F, limit) : 0.0F;
    _rewardItemProgress.SetProgress(p + step);
    _saved.SetProgress(_rewardItemProgress.Progress());
}

void LevelRewardProgression::ApplyItemToInventory() {
    if (_rewardItemProgress.Item == nullptr) {
        return;
    }
    // Item comes from GetConfigFromItemId, which skips entries without a shop item, so the pointer
    // is not null here.
    const ConfItemAmount& given = ShopItemOf(*_rewardItemProgress.Item)->itemAmount;
    _inventory.AddPurchaseItem(given.protoId, given.amount);
}

void LevelRewardProgression::TryRandomizeNewItem(float startProgress) {
    std::vector<uint32_t> ids = GetNotBoughtItems();
    // With ids 3, 7 and 9 and 7 current, the draw is between 3 and 9; a single remaining id is
    // kept even if it is the current one.
    if (_saved.HaveItem() && ids.size() > 1) {
        std::erase(ids, _saved.ItemId());
    }
    ChooseFrom(ids, startProgress);
}

void LevelRewardProgression::SetRandomItemReward(float startProgress) {
    ChooseFrom(GetNotBoughtItems(), startProgress);
}

void LevelRewardProgression::ResetItemReward() {
    _saved.ResetItemWithProgress();
    Refresh();
}

void LevelRewardProgression::ChooseFrom(const std::vector<uint32_t>& ids, float startProgress) {
    if (ids.empty()) {
        // Writes id 0, so the following Refresh finds no configured item and HasReward() turns
        // false.
        _saved.ResetItemWithProgress();
    } else {
        _saved.ChangeItemWithProgress(ArrayExtensions::RandomValue(ids), startProgress);
    }
    Refresh();
}

void LevelRewardProgression::Refresh() {
    _hasReward = TryGetCurrentRewardItemProgress(_rewardItemProgress);
}

}  // namespace game
