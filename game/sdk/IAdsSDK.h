#pragma once

#include <functional>
#include <string>

namespace game {

// One advertising adapter (an ad mediation client, or a stand-in). It reports a rewarded
// video's outcome through Ads::GetReward() and Ads::GetFail().
class IAdsSDK {
public:
    virtual ~IAdsSDK() = default;

    virtual std::string BannerUnit() const = 0;
    virtual std::string InterstitialUnit() const = 0;
    virtual std::string RewardUnit() const = 0;
    virtual std::string SdkKey() const = 0;
    // Calls callback once the adapter is ready.
    virtual void Init(std::function<void()> callback) = 0;
    virtual bool HasRewardVideo() = 0;
    virtual bool HasInterstitialVideo() = 0;
    virtual void ShowBanner() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowReward() = 0;
};

// The adapter of a build without ad mediation: ready at once, a rewarded video always
// available and granted inside ShowReward, no interstitials.
class NullAdsSDK final : public IAdsSDK {
public:
    std::string BannerUnit() const override { return {}; }
    std::string InterstitialUnit() const override { return {}; }
    std::string RewardUnit() const override { return {}; }
    std::string SdkKey() const override { return {}; }
    void Init(std::function<void()> callback) override;
    bool HasRewardVideo() override { return true; }
    bool HasInterstitialVideo() override { return false; }
    void ShowBanner() override {}
    void ShowInterstitial() override {}
    void ShowReward() override;
};

}  // namespace game
