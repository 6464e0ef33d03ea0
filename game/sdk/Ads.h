#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/platform/Preferences.h"
#include "game/sdk/IAdsSDK.h"

namespace game {

// What an adapter reports when it has shown an advertisement, for the analytics service.
struct AdImpression {
    std::string network;
    std::string format;  // "banner", "interstitial" or "rewarded"
};

// The static facade to advertising. It starts with a NullAdsSDK, so every call is safe before
// start-up has run. Each world keeps its own state (adapter, callbacks, initialisation); with
// no world current the calls go to one state for the whole process, whose "ads_removed"
// preference lives in memory only.
class Ads {
public:
    static constexpr std::string_view ADS_REMOVED = "ads_removed";

    using Callback = std::function<void()>;

    // What the adapter calls when a rewarded video has earned its reward, has failed, has
    // closed. ShowReward sets the first two; nothing here sets GetClose.
    static Callback& GetReward();
    static Callback& GetFail();
    static Callback& GetClose();
    // Raised when AdsIsRemoved is set.
    static engine::Event<>& OnRemoveAdsStateChanged();
    // Raised by adapters for every advertisement shown.
    static engine::Event<const AdImpression&>& OnImpression();

    // Replaces the adapter; the new one has not reported its initialisation yet (Init does).
    static void UseSDK(std::unique_ptr<IAdsSDK> sdk);
    static IAdsSDK& SDK();

    static void Init() { LoadSDK(); }
    static void LoadSDK();
    static bool IsInitialized();

    // A fresh install first stores 0 under "ads_removed".
    static bool AdsIsRemoved();
    static void SetAdsIsRemoved(bool removed);

    static bool HasRewardVideo();
    static bool HasInterstitialVideo();
    static void ShowBanner();
    // The placement is for the caller's reading only; adapters are not told.
    static void ShowInterstitial(const std::string& placement);
    // Stores reward and fail for the adapter, then shows a rewarded video when initialised and
    // ads are not removed. With ads removed the callbacks are stored and none is called.
    static void ShowReward(const std::string& placement, Callback reward, Callback fail,
                           Callback closed);

    // For adapters: run the stored reward or fail callback, when set. The callback is copied
    // first, so it may itself show the next advertisement.
    static void GrantReward();
    static void ReportFail();

private:
    struct State;
    static State& state();
    static engine::Preferences& preferences();
};

}  // namespace game
