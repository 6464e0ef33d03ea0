/*
 * Plays a rewarded advertisement on a click and passes the outcome to a single handler as true or
 * false. Before that, ADsLoadingRoutine waits for an advertisement and RewardRoutine then calls
 * OnRewardLoaded, the hook where a derived button starts its own behaviour. The two routines do
 * not call each other: whoever drives the button runs them in that order.
 */
#include "game/ui/windows/rewards/RewardButton.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "game/sdk/Ads.h"

namespace game {

void RewardButton::Describe(engine::TypeBuilder& t) {
    t.Field("_button", &RewardButton::_button)
        .Field("_takeMessage", &RewardButton::_takeMessage)
        .Field("_loadingMessage", &RewardButton::_loadingMessage)
        .Field("_statusIcon", &RewardButton::_statusIcon)
        .Field("_loadingSprite", &RewardButton::_loadingSprite)
        .Field("_readySprite", &RewardButton::_readySprite)
        .Field("_placement", &RewardButton::_placement);
}

void RewardButton::OnCreate() {
    if (engine::Button* b = _button.get()) {
        b->onClick.Subscribe(*this, [this] { OnClick(); });
    }
    Init();
}

void RewardButton::OnClick() {
    // The advertisement may answer after this button has gone: the reference says so.
    engine::Ref<RewardButton> self(this);
    Ads::ShowReward(
        _placement,
        [self] {
            if (RewardButton* button = self.get()) {
                // Hidden before the report, so that a handler which shows the button again has the
                // last word.
                button->gameObject().SetActive(false);
                button->Report(true);
            }
        },
        {},
        [self] {
            // Unpaid, the button is left visible and can be clicked again.
            if (RewardButton* button = self.get()) {
                button->Report(false);
            }
        });
}

void RewardButton::Report(bool paid) {
    if (_rewardCallback) {
        _rewardCallback(paid);
    }
}

// Accepts null, so callers can pass a part straight from its reference even when the template has
// none.
void RewardButton::SetShown(engine::Component* c, bool shown) {
    if (c != nullptr) {
        c->gameObject().SetActive(shown);
    }
}

void RewardButton::Begin() {
    SetShown(_takeMessage.get(), true);
    SetShown(_loadingMessage.get(), false);
}

engine::Routine RewardButton::RewardRoutine() {
    SetShown(_takeMessage.get(), true);
    SetShown(_loadingMessage.get(), false);
    OnRewardLoaded();
    co_await engine::NextFrame{};
}

engine::Routine RewardButton::ADsLoadingRoutine() {
    gameObject().SetActive(true);
    // The check comes before the wait, so an advertisement that is already there ends the routine
    // without a frame's delay. There is no time limit: without one the loop runs until the routine
    // is stopped.
    while (true) {
        const bool ready = Ads::HasRewardVideo();
        if (engine::Button* b = _button.get()) {
            b->SetInteractable(ready);
        }
        if (engine::Image* icon = _statusIcon.get()) {
            icon->SetSprite(ready ? _readySprite : _loadingSprite);
        }
        if (ready) {
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace game
