/*
 * Carries a won level's progress into the fill bar and, when the bar is full, into the item offer.
 * Init builds the progression from the current level flow; ChangeProgress advances it and starts
 * the bar, whose completion event leads to OnFillCompleted, and an offered item ends in
 * OnItemWindowResult. _isWorking spans that whole chain, so a caller can poll IsWorking to know
 * when the section is done. ChangeProgress before a successful Init finds no progression and ends
 * at once.
 */
#include "game/ui/windows/rewards/LevelRewardSection.h"

#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/persist/Save.h"
#include "game/ui/UI.h"
#include "game/ui/windows/LevelFlow.h"

namespace game {

void LevelRewardSection::OnCreate() {
    FindFiller();
}

void LevelRewardSection::FindFiller() {
    if (_filler) {
        return;
    }
    std::vector<LevelRewardFiller*> fillers;
    gameObject().GetComponentsInChildren(fillers, true);
    // The first filler on an object of this name wins; with none, _filler stays empty and the next
    // call searches again.
    for (LevelRewardFiller* filler : fillers) {
        if (filler->gameObject().name() == "IconsFillBar") {
            _filler = filler;
            break;
        }
    }
}

void LevelRewardSection::Init(std::string_view alias) {
    FindFiller();
    // Dropped first, so that an early return below leaves HasReward false instead of answering
    // from an earlier Init.
    _progression.reset();
    ILevelFlow* flow = LevelFlow::CurrentOrNull();
    Configs* configs = flow != nullptr ? flow->GameConfigs() : nullptr;
    LevelReward* saved = flow != nullptr ? flow->LevelRewardState() : nullptr;
    if (configs == nullptr || saved == nullptr) {
        return;
    }
    _progression =
        std::make_unique<LevelRewardProgression>(*configs, alias, *saved, Save::Inventory());
    if (_progression->HasReward() && _filler) {
        _filler->SetItem(*_progression->RewardItem(), _progression->Progress());
    }
}

void LevelRewardSection::ChangeProgress(bool canCompletedProgress) {
    _isWorking = true;
    if (_progression == nullptr) {
        _isWorking = false;
        return;
    }
    _progression->ChangeProgress(canCompletedProgress);
    // Without a bar no completion event will come, so the completion runs directly.
    if (!_filler) {
        OnFillCompleted();
        return;
    }
    // The earlier subscription goes first, or a second ChangeProgress would make one fill run
    // OnFillCompleted twice.
    _filler->OnCompletedFilling.Unsubscribe(_fillToken);
    _fillToken = _filler->OnCompletedFilling.Subscribe(*this, [this] { OnFillCompleted(); });
    _filler->FillTo(_progression->Progress());
}

void LevelRewardSection::OnFillCompleted() {
    if (_filler) {
        _filler->OnCompletedFilling.Unsubscribe(_fillToken);
    }
    if (_progression->ProgressIsFull() && _progression->RewardItem() != nullptr &&
        UI::HasController()) {
        _rewardWindow = UI::GetOrCreateWindow<ItemRewardWindow>();
        if (ItemRewardWindow* window = _rewardWindow.get()) {
            window->SetItem(*_progression->RewardItem());
            window->SetCallback([this](RewardStatus result) { OnItemWindowResult(result); });
            window->Show();
            // _isWorking stays true while the offer is open; OnItemWindowResult clears it.
            return;
        }
    }
    _isWorking = false;
}

void LevelRewardSection::OnItemWindowResult(RewardStatus result) {
    switch (result) {
        case RewardStatus::PlayerNeedsReward:
            _progression->ApplyItemToInventory();
            _progression->TryRandomizeNewItem(0);
            break;
        case RewardStatus::PlayerRefused:
            Hide();
            break;
        default:
            throw std::out_of_range("result");
    }
    if (ItemRewardWindow* window = _rewardWindow.get()) {
        window->Close();
    }
    _isWorking = false;
}

}  // namespace game
