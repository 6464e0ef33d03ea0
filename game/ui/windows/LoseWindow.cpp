/*
 * Hands the lost race's outcome from the reward section back to the level flow. OnInit gives the
 * section its callback, OnShowed asks for an interstitial and starts the section, and the callback
 * then decides how the level goes on.
 */
#include "game/ui/windows/LoseWindow.h"

#include "engine/resources/TypeRegistry.h"
#include "game/sdk/Ads.h"
#include "game/ui/windows/LevelFlow.h"

namespace game {

void LoseWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_rewardButtonsSection", &LoseWindow::_rewardButtonsSection);
}

void LoseWindow::OnInit() {
    if (RewardButtonsSection* section = _rewardButtonsSection.get()) {
        section->SetCallback([this](EnumRewardResult result) { OnRewardSectionResult(result); });
    }
}

void LoseWindow::OnShowed() {
    Ads::ShowInterstitial("lose");
    if (RewardButtonsSection* section = _rewardButtonsSection.get()) {
        section->Show();
        section->Begin();
        section->HideRewardButton();
    }
}

void LoseWindow::OnRewardSectionResult(EnumRewardResult result) {
    switch (result) {
        case EnumRewardResult::FAIL:
            // The window stays open here and the section starts over, so the player can choose
            // again.
            _rewardButtonsSection->Begin();
            return;
        case EnumRewardResult::SKIP:
            LevelFlow::Current().Restart();
            return;
        default:
            LevelFlow::Current().SkipLevel();
            return;
    }
}

}  // namespace game
