/*
 * Starts analytics and attribution together, yields for one frame, then starts the social login.
 * The login's callbacks activate the app and stop or resume the world's time.
 */
#include "game/sdk/SDK.h"

#include "engine/core/World.h"
#include "game/sdk/ProductStatistics.h"
#include "game/sdk/UserAcquisition.h"
#include "game/util/Log.h"

namespace game {

SDK::SDK(std::unique_ptr<ISocialLoginClient> social)
    : _social(social ? std::move(social) : std::make_unique<NullSocialLoginClient>()) {}

engine::Routine SDK::Load() {
    ProductStatistics::Init();
    UserAcquisition::Init();
    co_await engine::NextFrame{};
    InitSocialSdk();
}

void SDK::InitSocialSdk() {
    // A client that is already initialised is only activated, so a repeated call does not register
    // the handlers twice.
    if (_social->IsInitialized()) {
        _social->ActivateApp();
        return;
    }
    // The completion handler captures this object, which must therefore still exist when the
    // client calls it; the visibility handler needs no instance.
    _social->Init([this] { OnSocialInitComplete(); },
                  [](bool shown) { OnSocialVisibilityChanged(shown); });
}

void SDK::OnSocialInitComplete() {
    if (_social->IsInitialized()) {
        _social->ActivateApp();
        Log::Info("Social SDK initialised, app activated");
    } else {
        Log::Info("Social SDK failed to initialise");
    }
}

void SDK::OnSocialVisibilityChanged(bool shown) {
    if (engine::World* world = engine::World::CurrentOrNull()) {
        // Showing the game sets the scale to 1, whatever it was before hiding.
        world->time().timeScale = shown ? 1.0F : 0.0F;
    }
    Log::Info(shown ? "Social SDK shows the game again: time scale 1"
                    : "Social SDK hides the game: time scale 0");
}

void SDK::Reconnect() {
    UserAcquisition::Reconnect();
}

}  // namespace game
