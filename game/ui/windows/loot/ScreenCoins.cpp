/*
 * Creates coins in front of the main camera, spreads them into a flat cloud and later sends them
 * off one by one. Init fills _coins, MoveCoins walks that list as a routine spread over frames,
 * and OnDisable destroys the coins that are left and empties it. Init has to run before MoveCoins,
 * which ends at once on an empty list.
 */
#include "game/ui/windows/loot/ScreenCoins.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "game/base/Assets.h"
#include "game/ui/windows/loot/LootCoin.h"

namespace game {

namespace {

constexpr float kCloudDepth = 4.0F;
constexpr float kGatherSeconds = 0.5F;

void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (const auto& child : object.children()) {
        SetLayerRecursively(*child, layer);
    }
}

engine::Vec3 InsideUnitSphere(engine::Random& random) {
    // Rejection keeps every part of the ball as likely; three tries in four succeed.
    for (;;) {
        const engine::Vec3 p{random.Range(-1.0F, 1.0F), random.Range(-1.0F, 1.0F),
                             random.Range(-1.0F, 1.0F)};
        if (glm::dot(p, p) <= 1.0F) {
            return p;
        }
    }
}

LootCoin* CoinTemplate() {
    try {
        return Assets::Load<LootCoin>(ScreenCoins::kCoinTemplate);
    } catch (const NullResourcesLoadException&) {
        return nullptr;  // Create reports the missing template
    }
}

}  // namespace

void ScreenCoins::Describe(engine::TypeBuilder& /*t*/) {}

void ScreenCoins::Init(int count) {
    // A null prototype goes on to Create in the loop, so with a count of zero or less a missing
    // template raises nothing. Without a main camera the coins get no parent.
    LootCoin* prototype = CoinTemplate();
    engine::Camera* camera = engine::Camera::Main(world());
    engine::Transform* parent = camera != nullptr ? &camera->transform() : nullptr;
    const auto fxLayer = world().layers().NameToLayer("UI_FX");
    for (int i = 0; i < count; ++i) {
        LootCoin* coin = Assets::Create(prototype, parent);
        if (fxLayer) {
            SetLayerRecursively(coin->gameObject(), *fxLayer);
        }
        coin->Init(LootCoin::MoveTarget::COUNTER, SyncCoinsTextType::SAVE, false, false, 0.0F,
                   false);
        engine::Transform& t = coin->transform();
        t.SetLocalPosition({0.0F, 0.0F, kCloudDepth});
        t.SetLocalScale(engine::Vec3(1.0F));
        // Only x and y of the sample are used, so the cloud is a disc of radius 1 at depth 4,
        // denser towards its middle. The sample (0.6, -0.3, 0.5) has a squared length of 0.70, is
        // accepted and gives the target (0.6, -0.3, 4).
        const engine::Vec3 r = InsideUnitSphere(world().random());
        engine::tweens::LocalMove(t, {r.x, r.y, kCloudDepth}, kGatherSeconds)
            .SetEase(engine::Ease::OutCubic);
        _coins.emplace_back(coin);
    }
}

engine::Routine ScreenCoins::MoveCoins() {
    // The size is read again after each wait and no iterator is held, so if OnDisable empties the
    // list while the routine is suspended, the loop ends cleanly.
    for (size_t i = 0; i < _coins.size(); ++i) {
        if (LootCoin* coin = _coins[i].get()) {
            coin->MoveToTarget();
        }
        const int frames = world().random().Range(1, 5);
        for (int f = 0; f < frames; ++f) {
            co_await engine::NextFrame{};
        }
    }
}

void ScreenCoins::OnDisable() {
    for (const engine::Ref<LootCoin>& coin : _coins) {
        if (LootCoin* c = coin.get()) {
            world().Destroy(c->gameObject());
        }
    }
    _coins.clear();
}

}  // namespace game
