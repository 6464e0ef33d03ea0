/*
 * Reports readiness and grants the reward synchronously, before the asking call returns.
 */
#include "game/sdk/Ads.h"
#include "game/sdk/IAdsSDK.h"

namespace game {

void NullAdsSDK::Init(std::function<void()> callback) {
    if (callback) {
        callback();
    }
}

void NullAdsSDK::ShowReward() {
    Ads::GrantReward();
}

}  // namespace game
