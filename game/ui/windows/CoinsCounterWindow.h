#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Window.h"
#include "game/ui/windows/SyncCoinsTextType.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The always-on coin count ("UI/Windows/CoinsCounterWindow"), drawn in front of the level
// screens. It counts up or down to a new amount over half a second with a little bump of the
// label. The coins flying into it after a multiplied reward are not in the game yet:
// ShowScreenCoins() runs the burst's three seconds without drawing coins, so whoever waits
// for it waits as long as for the real flight.
class CoinsCounterWindow final : public ParameterlessWindow {
public:
    static constexpr float kCountingSeconds = 0.5F;
    static constexpr float kBumpSeconds = 0.1F;
    static constexpr float kScreenCoinsGatherSeconds = 1.0F;
    static constexpr float kScreenCoinsFlySeconds = 2.0F;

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

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Routine CountTo(int32_t start, int32_t target);
    engine::Routine BumpLabel();
    engine::Routine ScreenCoinsRoutine();
    int32_t ShownCount() const;

    engine::Ref<engine::Text> _coinsCount;
    engine::Ref<engine::RectTransform> _coinCounter;
};

}  // namespace game
