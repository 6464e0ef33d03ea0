/*
 * Holds one sequence on the coin that is built at start and rerun by each RotateView() call.
 */
#include "game/ui/windows/loot/CoinCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenServer.h"

namespace game {

void CoinCamera::Describe(engine::TypeBuilder& t) {
    t.Field("view", &CoinCamera::view);
}

void CoinCamera::OnStart() {
    BuildAnimation();
}

void CoinCamera::BuildAnimation() {
    engine::GameObject* coin = view.get();
    if (coin == nullptr) {
        return;
    }
    auto& tweens = engine::TweenServer::Of(world());
    _animation = tweens.CreateSequence();
    // A finished sequence has to survive for Restart() to replay it.
    _animation.SetAutoKill(false).SetLink(gameObject());
    _animation.Append(engine::tweens::LocalRotate(coin->transform(), {0.0F, 360.0F, 0.0F},
                                                  kTurnSeconds, engine::RotateMode::FullTurn));
    // Joined, so the 0.4 s punch runs within the 0.6 s turn and the whole lasts 0.6 s.
    _animation.Join(
        engine::tweens::PunchScale(coin->transform(), engine::Vec3(0.5F), kPunchSeconds, 10, 1.0F));
    _animation.Complete();
}

void CoinCamera::RotateView() {
    // Covers a sequence that was never built, as when the view was not set at start, or that has
    // been killed since.
    if (!_animation.IsActive()) {
        BuildAnimation();
    }
    _animation.Restart();
}

void CoinCamera::OnDestroy() {
    _animation.Kill();
}

}  // namespace game
