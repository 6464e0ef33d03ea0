/*
 * Shows a coin amount as a number with a coin beside it. SyncCoinsCounter picks the amount from
 * the save and the running level flow, then either writes it to the label at once or starts two
 * routines that count and bump the label. Showing the window creates the coin camera and hiding it
 * destroys that camera; in between, each late update chooses between the filmed icon and the flat
 * sprite. ShowScreenCoins runs separately and drives the ScreenCoins component added in OnInit.
 */
#include "game/ui/windows/CoinsCounterWindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderServer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "game/persist/Save.h"
#include "game/ui/Tween.h"
#include "game/ui/windows/LevelFlow.h"
#include "game/ui/windows/loot/CoinCamera.h"
#include "game/ui/windows/loot/ScreenCoins.h"

namespace game {

void CoinsCounterWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_coinCameraTemplate", &CoinsCounterWindow::_coinCameraTemplate)
        .Field("_coinsCount", &CoinsCounterWindow::_coinsCount)
        .Field("_coinCounter", &CoinsCounterWindow::_coinCounter)
        .Field("_coinSprite", &CoinsCounterWindow::_coinSprite)
        .Field("_coinIcon", &CoinsCounterWindow::_coinIcon);
}

void CoinsCounterWindow::OnInit() {
    _screenCoins = &gameObject().AddComponent<ScreenCoins>();
}

void CoinsCounterWindow::OnShowed() {
    CreateCoinCamera();
}

void CoinsCounterWindow::OnHidden() {
    DestroyCoinCamera();
}

void CoinsCounterWindow::OnLateUpdate() {
    ShowDrawnIcon();
}

void CoinsCounterWindow::ShowDrawnIcon() {
    const auto* render = world().GetServer<engine::RenderServer>();
    const engine::RenderTexture* texture =
        render != nullptr ? render->FindRenderTexture(kCoinIconTexture) : nullptr;
    // The texture can be registered before it has a GL object, so a non-zero glTexture is required
    // too. Without an icon to show it on, the flat sprite stays.
    const bool drawn = texture != nullptr && texture->glTexture != 0 && _coinIcon;
    // The filmed coin has a clear background: the sprite behind it would show through.
    if (engine::Image* sprite = _coinSprite.get();
        sprite != nullptr && sprite->enabled() == drawn) {
        // Reached only when the sprite's state is the opposite of what is needed, so SetEnabled
        // runs on a change and not every frame.
        sprite->SetEnabled(!drawn);
    }
}

void CoinsCounterWindow::CreateCoinCamera() {
    auto* resources = world().GetServer<engine::Resources>();
    // A camera that is still alive is kept, so showing twice does not leave two of them.
    if (!_coinCameraTemplate || resources == nullptr || _coinCamera) {
        return;
    }
    // Far from the level, so that the camera sees its coin and nothing else.
    engine::GameObject& camera = resources->Instantiate(world(), *_coinCameraTemplate.target);
    camera.transform().SetPosition({-1000.0F, 0.0F, 0.0F});
    camera.transform().SetRotation(engine::Quat(1.0F, 0.0F, 0.0F, 0.0F));
    _coinCamera = &camera;
    _coinView = camera.GetComponentInChildren<CoinCamera>(true);
    if (auto* render = world().GetServer<engine::RenderServer>()) {
        // The name is the only link: the camera draws into the texture of this name and
        // ShowDrawnIcon looks it up by the same name.
        render->SetRenderTexture(kCoinIconTexture, {kCoinIconPixels, kCoinIconPixels});
        if (auto* lens = camera.GetComponentInChildren<engine::Camera>(true)) {
            lens->targetTexture = kCoinIconTexture;
        }
    }
}

void CoinsCounterWindow::DestroyCoinCamera() {
    if (engine::GameObject* camera = _coinCamera.get()) {
        world().Destroy(*camera);
    }
    // Both refs are emptied here so that the next show passes the guard in CreateCoinCamera and
    // CoinView returns null meanwhile.
    _coinCamera.reset();
    _coinView.reset();
}

// Without an installed flow the session part is 0, so ALL then equals the saved amount within the
// int32 range.
int32_t CoinsCounterWindow::GetCoinsCount(SyncCoinsTextType syncType) {
    const ILevelFlow* flow = LevelFlow::CurrentOrNull();
    const int64_t session = flow != nullptr ? flow->EarnedCoins() : 0;
    const int64_t saved = Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN);
    switch (syncType) {
        case SyncCoinsTextType::ALL:
            // The sum is made in 64 bits and limited afterwards: 2147483647 saved plus 10 earned
            // gives 2147483647 and does not wrap to a negative count.
            return static_cast<int32_t>(std::clamp<int64_t>(saved + session, INT32_MIN, INT32_MAX));
        case SyncCoinsTextType::SESSION:
            return static_cast<int32_t>(session);
        case SyncCoinsTextType::SAVE:
            return static_cast<int32_t>(std::min<int64_t>(saved, INT32_MAX));
    }
    return 0;
}

void CoinsCounterWindow::SyncCoinsCounter(SyncCoinsTextType syncType, bool skipAnimation) {
    const int32_t count = GetCoinsCount(syncType);
    // An inactive window gets its number at once, without starting routines on it.
    if (skipAnimation || !gameObject().activeInHierarchy()) {
        SetCoinsText(count);
        return;
    }
    SetCoinsTextWithEffects(count);
}

void CoinsCounterWindow::SetCoinsText(int32_t value) {
    if (engine::Text* label = _coinsCount.get()) {
        label->SetText(std::to_string(value));
    }
}

void CoinsCounterWindow::SetCoinsTextWithEffects(int32_t coinsCount) {
    StartRoutine(BumpLabel());
    // Counting starts from the number on the label, not from a stored amount, so the label's text
    // is the only record of what is shown.
    StartRoutine(CountTo(ShownCount(), coinsCount));
    if (CoinCamera* icon = _coinView.get()) {
        icon->RotateView();
    }
}

int32_t CoinsCounterWindow::ShownCount() const {
    const engine::Text* label = _coinsCount.get();
    if (label == nullptr) {
        return 0;
    }
    const std::string& text = label->text();
    int32_t value = 0;
    // Reads the leading digits. Empty, non-numeric or too large text leaves value at 0, so
    // counting then starts from 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

engine::Routine CoinsCounterWindow::CountTo(int32_t start, int32_t target) {
    co_await Tween::DoTween(kCountingSeconds, [this, start, target](float t) {
        const double k = std::clamp(static_cast<double>(t), 0.0, 1.0);
        // Rounds toward zero: from 10 to 20 at k 0.25 gives 12.5 and shows 12. At k 1 it is the
        // target itself, and a lower target counts down by the same formula.
        SetCoinsText(static_cast<int32_t>(std::trunc(start + (target - start) * k)));
    });
}

engine::Routine CoinsCounterWindow::BumpLabel() {
    const auto step = [this](int sign) {
        return [this, sign](float t) {
            if (engine::Text* label = _coinsCount.get()) {
                // The cast gives 0 until t reaches about 0.67 and 1 from there to the end, so only
                // calls in the last third change the font size, each by 1 from its current value.
                label->SetFontSize(label->fontSize() + sign * static_cast<int>(1.5F * t));
            }
        };
    };
    co_await Tween::DoTween(kBumpSeconds, step(+1));
    co_await Tween::DoTween(kBumpSeconds, step(-1));
}

engine::RoutineHandle CoinsCounterWindow::ShowScreenCoins() {
    if (!gameObject().activeInHierarchy()) {
        return {};
    }
    return StartRoutine(ScreenCoinsRoutine());
}

engine::Routine CoinsCounterWindow::ScreenCoinsRoutine() {
    ScreenCoins* coins = _screenCoins.get();
    if (coins != nullptr) {
        coins->Init(kScreenCoinsCount);
    }
    co_await engine::Seconds{kScreenCoinsGatherSeconds};
    // Looked up again because the component may have gone during the wait.
    if (ScreenCoins* flying = _screenCoins.get()) {
        // The flight runs as a routine of the coins component. This one does not await it but
        // waits a fixed two seconds, so a caller's handle lasts about three seconds in all.
        flying->StartRoutine(flying->MoveCoins());
    }
    co_await engine::Seconds{kScreenCoinsFlySeconds};
}

}  // namespace game
