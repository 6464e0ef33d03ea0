#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/resources/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Window.h"
#include "game/ui/windows/SyncCoinsTextType.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

class CoinCamera;
class ScreenCoins;

// The always-on coin count ("UI/Windows/CoinsCounterWindow"), drawn in front of the level
// screens. It counts up or down to a new amount over half a second with a little bump of the
// label, and is where the coins fly to. While shown it keeps a camera of its own far from the
// level, which films the spinning counter coin into a render texture; the counter's icon shows
// that texture once a camera has drawn it, and the flat coin sprite until then (and always
// where nothing draws pixels, as headless).
class CoinsCounterWindow final : public ParameterlessWindow {
public:
    static constexpr float kCountingSeconds = 0.5F;
    static constexpr float kBumpSeconds = 0.1F;
    static constexpr float kScreenCoinsGatherSeconds = 1.0F;
    static constexpr float kScreenCoinsFlySeconds = 2.0F;
    static constexpr int kScreenCoinsCount = 15;
    // The render texture the coin camera draws into, and its size in pixels.
    static constexpr const char* kCoinIconTexture = "CoinCounterIcon";
    static constexpr int kCoinIconPixels = 128;

    int ZOrder() const override { return -4; }
    bool NeedShowBackground() const override { return false; }

    // Shows the count of kind, animated unless skipAnimation or the window is not active.
    void SyncCoinsCounter(SyncCoinsTextType syncType, bool skipAnimation);
    // ALL: the inventory's COIN plus the session's earned coins; SESSION; SAVE; else 0.
    static int32_t GetCoinsCount(SyncCoinsTextType syncType);
    void SetCoinsText(int32_t value);
    void SetCoinsTextWithEffects(int32_t coinsCount);
    // Starts the coins' flight into the counter and returns its routine, so that a caller can
    // wait for it.
    engine::RoutineHandle ShowScreenCoins();

    engine::RectTransform* CoinFlyTarget() const { return _coinCounter.get(); }
    engine::Text* CoinsLabel() const { return _coinsCount.get(); }
    ScreenCoins* Coins() const { return _screenCoins.get(); }
    CoinCamera* CoinView() const { return _coinView.get(); }
    engine::GameObject* LiveCoinCamera() const { return _coinCamera.get(); }
    engine::Image* CoinSprite() const { return _coinSprite.get(); }
    engine::RawImage* CoinIcon() const { return _coinIcon.get(); }

    void OnInit() override;
    void OnShowed() override;
    void OnHidden() override;
    void OnLateUpdate() override;

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Routine CountTo(int32_t start, int32_t target);
    engine::Routine BumpLabel();
    engine::Routine ScreenCoinsRoutine();
    int32_t ShownCount() const;

    void CreateCoinCamera();
    void DestroyCoinCamera();
    void ShowDrawnIcon();

    engine::TemplateRef _coinCameraTemplate;
    engine::Ref<engine::Text> _coinsCount;
    engine::Ref<engine::RectTransform> _coinCounter;
    engine::Ref<engine::Image> _coinSprite;
    engine::Ref<engine::RawImage> _coinIcon;
    engine::Ref<ScreenCoins> _screenCoins;
    engine::Ref<CoinCamera> _coinView;
    engine::Ref<engine::GameObject> _coinCamera;
};

}  // namespace game
