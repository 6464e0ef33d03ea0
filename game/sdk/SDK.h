#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "game/base/Loading.h"
#include "game/sdk/SocialLoginClient.h"

namespace game {

// The loading step that brings the outside services up: analytics and attribution, then (a
// frame later) the social login.
class SDK final : public ILoading {
public:
    explicit SDK(std::unique_ptr<ISocialLoginClient> social = nullptr);

    engine::Routine Load() override;
    void InitSocialSdk();
    // After a pause: the attribution client connects again.
    static void Reconnect();

    ISocialLoginClient& social() { return *_social; }

private:
    void OnSocialInitComplete();
    static void OnSocialVisibilityChanged(bool shown);

    std::unique_ptr<ISocialLoginClient> _social;
};

}  // namespace game
