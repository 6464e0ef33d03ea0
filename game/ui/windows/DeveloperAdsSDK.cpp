/*
 * Turns advertisement requests into a window of the game's own. Both kinds go through Show, which
 * opens the window and raises an impression; the window itself later reports the reward's outcome
 * to Ads.
 */
#include "game/ui/windows/DeveloperAdsSDK.h"

#include "game/base/Settings.h"
#include "game/sdk/Ads.h"
#include "game/ui/UI.h"
#include "game/util/Log.h"

namespace game {

void DeveloperAdsSDK::Init(std::function<void()> callback) {
    // Nothing needs loading, so the callback runs before Init returns; an empty one is skipped.
    if (callback) {
        callback();
    }
}

void DeveloperAdsSDK::ShowInterstitial() {
    Show(DeveloperAdKind::Interstitial);
}

void DeveloperAdsSDK::ShowReward() {
    Show(DeveloperAdKind::Reward);
}

void DeveloperAdsSDK::Show(DeveloperAdKind kind) {
    if (!UI::HasController()) {
        // Without windows there is nothing to watch: a reward cannot be earned.
        Log::Error("Developer advertisement without the window controller (UI.Init)");
        if (kind == DeveloperAdKind::Reward) {
            Ads::ReportFail();
        }
        return;
    }
    UI::ShowWindow<DeveloperAdsWindow>(kind);
    Ads::OnImpression().Raise(
        AdImpression{kNetwork, kind == DeveloperAdKind::Reward ? "rewarded" : "interstitial"});
}

bool DeveloperAdsSDK::FailRewards() const {
    // The switch lives in the window, so even reading it may create the window. No window counts
    // as off.
    DeveloperAdsWindow* window = UI::GetOrCreateWindow<DeveloperAdsWindow>();
    return window != nullptr && window->FailRewards();
}

void DeveloperAdsSDK::SetFailRewards(bool fail) {
    if (DeveloperAdsWindow* window = UI::GetOrCreateWindow<DeveloperAdsWindow>()) {
        window->SetFailRewards(fail);
    }
}

std::unique_ptr<IAdsSDK> CreateAdsSDK() {
    // This is not a template, so the branch not taken must still compile.
    if constexpr (Settings::DEVELOPER_ADS) {
        return std::make_unique<DeveloperAdsSDK>();
    } else {
        return std::make_unique<NullAdsSDK>();
    }
}

}  // namespace game
