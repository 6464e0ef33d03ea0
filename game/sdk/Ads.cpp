/*
 * Keeps the adapter, the callbacks and the initialised flag in one State, which every call looks
 * up afresh through state(). The usual order is UseSDK, then LoadSDK, whose completion callback
 * sets the flag. Banners, interstitials and rewarded videos reach the adapter only once that flag
 * is set and the stored preference does not say that ads are removed.
 */
#include "game/sdk/Ads.h"

#include "game/sdk/FacadeState.h"

namespace game {

struct Ads::State {
    Callback getReward;
    Callback getFail;
    Callback getClose;
    engine::Event<> onRemoveAdsStateChanged;
    engine::Event<const AdImpression&> onImpression;
    bool isInitialized = false;
    std::unique_ptr<IAdsSDK> sdk = std::make_unique<NullAdsSDK>();
    // Only used while no world is current.
    engine::Preferences processPreferences;
};

Ads::State& Ads::state() {
    return sdk_detail::FacadeState<State>();
}

engine::Preferences& Ads::preferences() {
    if (engine::World* world = engine::World::CurrentOrNull()) {
        return world->preferences();
    }
    return state().processPreferences;
}

Ads::Callback& Ads::GetReward() {
    return state().getReward;
}

Ads::Callback& Ads::GetFail() {
    return state().getFail;
}

Ads::Callback& Ads::GetClose() {
    return state().getClose;
}

engine::Event<>& Ads::OnRemoveAdsStateChanged() {
    return state().onRemoveAdsStateChanged;
}

engine::Event<const AdImpression&>& Ads::OnImpression() {
    return state().onImpression;
}

void Ads::UseSDK(std::unique_ptr<IAdsSDK> sdk) {
    State& s = state();
    // A null adapter becomes a NullAdsSDK, so the other methods can dereference sdk without a
    // check.
    s.sdk = sdk ? std::move(sdk) : std::make_unique<NullAdsSDK>();
    s.isInitialized = false;
}

IAdsSDK& Ads::SDK() {
    return *state().sdk;
}

void Ads::LoadSDK() {
    // The world's state, not a pointer to it: an adapter may report after a frame.
    state().sdk->Init([] { state().isInitialized = true; });
}

bool Ads::IsInitialized() {
    return state().isInitialized;
}

// Only a stored 1 means removed; 0 or any other number leaves ads on.
bool Ads::AdsIsRemoved() {
    engine::Preferences& prefs = preferences();
    const std::string key(ADS_REMOVED);
    if (!prefs.HasKey(key)) {
        prefs.SetInt(key, 0);
    }
    return prefs.GetInt(key) == 1;
}

void Ads::SetAdsIsRemoved(bool removed) {
    preferences().SetInt(std::string(ADS_REMOVED), removed ? 1 : 0);
    // Raised after the store, so a listener that asks AdsIsRemoved() sees the new value. It is
    // raised even when the value did not change.
    state().onRemoveAdsStateChanged.Raise();
}

bool Ads::HasRewardVideo() {
    return state().sdk->HasRewardVideo();
}

bool Ads::HasInterstitialVideo() {
    return state().sdk->HasInterstitialVideo();
}

void Ads::ShowBanner() {
    if (IsInitialized() && !AdsIsRemoved()) {
        state().sdk->ShowBanner();
    }
}

void Ads::ShowInterstitial(const std::string& /*placement*/) {
    if (IsInitialized() && !AdsIsRemoved()) {
        state().sdk->ShowInterstitial();
    }
}

void Ads::ShowReward(const std::string& /*placement*/, Callback reward, Callback fail,
                     Callback /*closed*/) {
    State& s = state();
    // Stored before the adapter is called, since it may report through GrantReward or ReportFail
    // while ShowReward is still running.
    s.getReward = std::move(reward);
    s.getFail = std::move(fail);
    if (IsInitialized() && !AdsIsRemoved()) {
        s.sdk->ShowReward();
    }
}

void Ads::GrantReward() {
    // Without the copy, a reward that calls ShowReward would assign to the std::function that is
    // still executing.
    if (const Callback reward = state().getReward) {
        reward();
    }
}

void Ads::ReportFail() {
    if (const Callback fail = state().getFail) {
        fail();
    }
}

}  // namespace game
