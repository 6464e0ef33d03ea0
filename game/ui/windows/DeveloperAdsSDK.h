#pragma once

#include <memory>

#include "game/sdk/IAdsSDK.h"
#include "game/ui/windows/DeveloperAdsWindow.h"

namespace game {

// The advertising adapter of a developer build (Settings::DEVELOPER_ADS): every advertisement
// is the DeveloperAdsWindow, which needs the window framework (UI::Init). Ready at once; a
// rewarded video and an interstitial are always available; banners show nothing.
class DeveloperAdsSDK final : public IAdsSDK {
public:
    static constexpr const char* kNetwork = "developer";

    std::string BannerUnit() const override { return {}; }
    std::string InterstitialUnit() const override { return {}; }
    std::string RewardUnit() const override { return {}; }
    std::string SdkKey() const override { return {}; }
    void Init(std::function<void()> callback) override;
    bool HasRewardVideo() override { return true; }
    bool HasInterstitialVideo() override { return true; }
    void ShowBanner() override {}
    void ShowInterstitial() override;
    void ShowReward() override;

    // The window's fail switch: on, a rewarded video fails instead of granting its reward.
    bool FailRewards() const;
    void SetFailRewards(bool fail);

private:
    static void Show(DeveloperAdKind kind);
};

// The build's advertising adapter: DeveloperAdsSDK when Settings::DEVELOPER_ADS is on,
// NullAdsSDK otherwise. Start-up hands it to Ads::UseSDK before Ads::Init.
std::unique_ptr<IAdsSDK> CreateAdsSDK();

}  // namespace game
