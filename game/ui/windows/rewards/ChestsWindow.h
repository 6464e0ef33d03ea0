#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/economy/ChestsGenerator.h"
#include "game/ui/Window.h"
#include "game/ui/windows/rewards/ChestView.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

// Nine chests opened with keys ("UI/Windows/ChestsWindow"), opened with the grid's prizes. Each
// key opens one chest and adds its coins to the winnings; once the keys are spent the player
// claims the winnings, or (twice per showing) watches an advertisement for three more keys.
// Winnings not claimed are banked when the window hides, so none are lost.
class ChestsWindow final : public ParameterWindow<ChestsGenerator> {
public:
    bool NeedShowBackground() const override { return true; }
    static constexpr int kKeysPerAdvertisement = 3;
    static constexpr int kAdvertisementsPerShowing = 2;
    static constexpr float kPulseScale = 1.1F;
    static constexpr float kPulseSeconds = 0.33F;
    static constexpr float kPulseRest = 0.1F;

    void OnShow(const ChestsGenerator& generator) override;
    void OnUpdate() override;
    void OnHidden() override;

    void TryOpen(ChestView& chest, int32_t prize);
    void Claim();
    void TakeKeysForAdvertisement();
    void OnKeysRewarded();

    int32_t RewardCount() const { return _rewardCount; }
    int32_t KeysAdsRewardCount() const { return _keysAdsRewardCount; }
    const std::vector<engine::Ref<ChestView>>& Chests() const { return _chests; }
    bool Pulsing() const { return static_cast<bool>(_keysPulse); }
    bool IsClosing() const { return _windowClosing; }

    static void Describe(engine::TypeBuilder& t);

private:
    void FillRow(engine::GameObject* row, size_t firstPrize);
    void ShowKeys(bool full);
    void ShowKeysButtonReadiness(bool ready);
    void StartPulse();
    void StartClosing();
    engine::Routine Pulse();
    engine::Routine Closing();
    static void SetShown(engine::GameObject* object, bool shown);
    static void SetShown(engine::Component* component, bool shown);

    engine::Ref<ChestView> _chestTemplate;
    engine::Ref<engine::GameObject> _title;
    engine::Ref<engine::GameObject> _message;
    engine::Ref<engine::GameObject> _buttons;
    engine::Ref<engine::GameObject> _counter;
    engine::Ref<engine::Button> _keysButton;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::GameObject> _key1;
    engine::Ref<engine::GameObject> _key2;
    engine::Ref<engine::GameObject> _key3;
    engine::Ref<engine::Image> _keysRewardIcon;
    engine::Ref<engine::Image> _keysLoadIcon;
    engine::Ref<engine::GameObject> _row1;
    engine::Ref<engine::GameObject> _row2;
    engine::Ref<engine::GameObject> _row3;
    engine::RoutineHandle _keysPulse;
    int32_t _rewardCount = 0;
    int32_t _keysAdsRewardCount = 0;
    bool _windowClosing = false;
    std::vector<int32_t> _prizes;
    std::vector<engine::Ref<ChestView>> _chests;
    uint64_t _keysToken = 0;
    uint64_t _claimToken = 0;
};

}  // namespace game
