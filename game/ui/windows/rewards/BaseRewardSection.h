#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/SkipButton.h"
#include "game/ui/windows/rewards/EnumRewardResult.h"
#include "game/ui/windows/rewards/RewardButton.h"
#include "game/ui/windows/rewards/RewardTimerButton.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// A rewarded-advertisement button beside a skip button, reporting one EnumRewardResult to its
// owner: SKIP for the skip button, NEED_REWARD when the advertisement paid, FAIL when it did
// not. Begin() leaves only the skip button; the owner decides the rest.
class BaseRewardSection : public engine::Component {
public:
    // Raised at the end of every Begin(), for the template's bindings (RewardButtonReveal).
    engine::Event<> OnBegin;

    virtual game::RewardButton* RewardButton() const = 0;

    void SetCallback(RewardResult callback) { _resultCallback = std::move(callback); }
    void SetPlacement(std::string placement);
    void Begin();
    void HideRewardButton();
    void ShowSkipButtonImmediately();
    void ShowSkipButtonAfterTime();
    void Show() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }

    SkipButton* skipButton() const { return _skipButton.get(); }

    void OnCreate() override;

    static void Describe(engine::TypeBuilder& t);

protected:
    void Report(EnumRewardResult result);

    float _delayForShowingSkipButton = 3.0F;
    engine::Ref<SkipButton> _skipButton;
    engine::RoutineHandle _skipButtonShowDelay;
    RewardResult _resultCallback;

private:
    engine::Routine ShowSkipButtonLater();
};

// The section of a plain reward button (the lose screen's skip-the-level offer).
class RewardButtonsSection final : public BaseRewardSection {
public:
    game::RewardButton* RewardButton() const override { return _rewardButton.get(); }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Ref<game::RewardButton> _rewardButton;
};

// The section of a multiplier reward button (the win screen's coins multiplier).
class TimerRewardButtonsSection final : public BaseRewardSection {
public:
    game::RewardButton* RewardButton() const override { return _rewardButton.get(); }
    RewardTimerButton* TimerButton() const { return _rewardButton.get(); }
    // The button's current multiplier.
    int32_t Power() const { return _rewardButton->Power; }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Ref<RewardTimerButton> _rewardButton;
};

}  // namespace game
