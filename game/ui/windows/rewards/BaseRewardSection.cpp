/*
 * Wires a skip button and a reward button to one result callback and controls when each is
 * visible. OnCreate() installs the handlers, which pass through Report(); a result that arrives
 * before SetCallback() is dropped. The skip button can appear at once or after a delay, and both
 * ways share one routine handle so that at most one delay is pending.
 */
#include "game/ui/windows/rewards/BaseRewardSection.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void BaseRewardSection::Describe(engine::TypeBuilder& t) {
    t.Field("_delayForShowingSkipButton", &BaseRewardSection::_delayForShowingSkipButton)
        .Field("_skipButton", &BaseRewardSection::_skipButton);
}

void RewardButtonsSection::Describe(engine::TypeBuilder& t) {
    // The base fields are described first, since the skip button and its delay live in the base
    // class.
    BaseRewardSection::Describe(t);
    t.Field("_rewardButton", &RewardButtonsSection::_rewardButton);
}

void TimerRewardButtonsSection::Describe(engine::TypeBuilder& t) {
    BaseRewardSection::Describe(t);
    t.Field("_rewardButton", &TimerRewardButtonsSection::_rewardButton);
}

void BaseRewardSection::OnCreate() {
    if (SkipButton* skip = _skipButton.get()) {
        skip->SetHandler([this] { Report(EnumRewardResult::SKIP); });
    }
    if (game::RewardButton* reward = RewardButton()) {
        reward->SetHandler([this](bool paid) {
            Report(paid ? EnumRewardResult::NEED_REWARD : EnumRewardResult::FAIL);
        });
    }
}

void BaseRewardSection::Report(EnumRewardResult result) {
    if (_resultCallback) {
        _resultCallback(result);
    }
}

void BaseRewardSection::SetPlacement(std::string placement) {
    if (game::RewardButton* reward = RewardButton()) {
        reward->SetPlacement(std::move(placement));
    }
}

void BaseRewardSection::Begin() {
    HideRewardButton();
    ShowSkipButtonImmediately();
    // Raised last, so a listener that shows the reward button again is not undone by the hiding
    // above.
    OnBegin.Raise();
}

void BaseRewardSection::HideRewardButton() {
    if (game::RewardButton* reward = RewardButton()) {
        reward->gameObject().SetActive(false);
    }
}

void BaseRewardSection::ShowSkipButtonImmediately() {
    if (_skipButtonShowDelay) {
        StopRoutine(_skipButtonShowDelay);
        _skipButtonShowDelay = {};
    }
    if (SkipButton* skip = _skipButton.get()) {
        skip->ShowView();
    }
}

void BaseRewardSection::ShowSkipButtonAfterTime() {
    // A pending delay is stopped before a new one starts. With a delay of 3 seconds and calls at 0
    // and 2, the button appears at 5; the first routine would have shown it at 3.
    if (_skipButtonShowDelay) {
        StopRoutine(_skipButtonShowDelay);
    }
    if (SkipButton* skip = _skipButton.get()) {
        skip->HideView();
    }
    _skipButtonShowDelay = StartRoutine(ShowSkipButtonLater());
}

engine::Routine BaseRewardSection::ShowSkipButtonLater() {
    co_await engine::Seconds{_delayForShowingSkipButton};
    // The routine is about to end, so its handle is cleared and later calls do not try to stop a
    // finished delay.
    _skipButtonShowDelay = {};
    if (SkipButton* skip = _skipButton.get()) {
        skip->ShowView();
    }
}

}  // namespace game
