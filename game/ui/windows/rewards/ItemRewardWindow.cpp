/*
 * Offers one item and turns the button section's answer into a RewardStatus for whoever opened the
 * window. The section is wired once in OnInit and started in OnShowed. SetItem and SetCallback
 * supply the picture and the listener.
 */
#include "game/ui/windows/rewards/ItemRewardWindow.h"

#include <stdexcept>

#include "engine/resources/TypeRegistry.h"

namespace game {

void ItemRewardWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_itemIcon", &ItemRewardWindow::_itemIcon)
        .Field("_rewardButtonsSection", &ItemRewardWindow::_rewardButtonsSection);
}

void ItemRewardWindow::OnInit() {
    if (game::RewardButtonsSection* section = _rewardButtonsSection.get()) {
        section->SetCallback([this](EnumRewardResult result) { OnRewardResult(result); });
    }
}

void ItemRewardWindow::OnShowed() {
    if (game::RewardButtonsSection* section = _rewardButtonsSection.get()) {
        section->Show();
        section->Begin();
    }
}

void ItemRewardWindow::SetItem(const ConfLevelRewardItem& rewardItem) {
    if (engine::Image* icon = _itemIcon.get()) {
        icon->SetSprite(rewardItem.openPreviewIcon);
    }
}

// Without a callback the answer is dropped.
void ItemRewardWindow::Report(RewardStatus status) {
    if (_callback) {
        // The answer may close this window and set the next callback: call a copy.
        const RewardWindowResult callback = _callback;
        callback(status);
    }
}

void ItemRewardWindow::OnRewardResult(EnumRewardResult result) {
    switch (result) {
        case EnumRewardResult::NEED_REWARD:
            Report(RewardStatus::PlayerNeedsReward);
            return;
        case EnumRewardResult::SKIP:
            Report(RewardStatus::PlayerRefused);
            return;
        case EnumRewardResult::FAIL:
            // A failed advertisement is not an answer, so nothing is reported and the section
            // begins again for another try.
            if (_rewardButtonsSection) {
                _rewardButtonsSection->Begin();
            }
            return;
    }
    // Reached only by a value outside the enum, since each case returns.
    throw std::out_of_range("result");
}

}  // namespace game
