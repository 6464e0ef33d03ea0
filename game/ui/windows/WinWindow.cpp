/*
 * Runs the won race's screen from the interstitial to the building of the level that follows.
 * OnShowed either plays the level reward's progress first, holding the reward buttons back, or
 * starts the buttons at once. Their result multiplies the earned coins or leaves them as they are;
 * StartClosing then saves the coins and starts the routine that ends in BuildLevel.
 */
#include "game/ui/windows/WinWindow.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "game/base/Settings.h"
#include "game/sdk/Ads.h"
#include "game/ui/UI.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/LevelFlow.h"

namespace game {
namespace {

// Refreshes the coin counter, showing it first when asked, and returns it; the result is null when
// there is no such window.
CoinsCounterWindow* SyncedCounter(bool show) {
    CoinsCounterWindow* counter = UI::GetOrCreateWindow<CoinsCounterWindow>();
    if (counter != nullptr) {
        if (show) {
            counter->Show();
        }
        counter->SyncCoinsCounter(SyncCoinsTextType::ALL, true);
    }
    return counter;
}

}  // namespace

void WinWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_coinsCountText", &WinWindow::_coinsCountText)
        .Field("_levelReward", &WinWindow::_levelReward)
        .Field("_rewardButtons", &WinWindow::_rewardButtons);
}

void WinWindow::OnInit() {
    if (TimerRewardButtonsSection* section = _rewardButtons.get()) {
        section->SetCallback([this](EnumRewardResult result) { OnRewardSectionResult(result); });
    }
}

void WinWindow::OnShowed() {
    Ads::ShowInterstitial("win");
    SyncedCounter(false);
    SyncCoinsCountText();
    LevelRewardSection* levelReward = _levelReward.get();
    if (levelReward != nullptr) {
        levelReward->Init(kLevelRewardAlias);
    }
    if (Settings::LEVEL_REWARD_ENABLE && levelReward != nullptr && levelReward->HasReward()) {
        levelReward->Show();
        levelReward->ChangeProgress(true);
        if (_rewardButtons) {
            _rewardButtons->Hide();
        }
        StartRoutine(WaitForLevelReward());
        return;
    }
    if (levelReward != nullptr) {
        levelReward->Hide();
    }
    BeginRewardButtons();
}

void WinWindow::BeginRewardButtons() {
    if (TimerRewardButtonsSection* section = _rewardButtons.get()) {
        section->Show();
        section->Begin();
    }
}

engine::Routine WinWindow::WaitForLevelReward() {
    // Looks once per frame whether the section is still working. A reference that has become empty
    // also ends the wait, so the buttons get their turn either way.
    while (_levelReward && _levelReward->IsWorking()) {
        co_await engine::NextFrame{};
    }
    BeginRewardButtons();
}

void WinWindow::OnRewardSectionResult(EnumRewardResult result) {
    switch (result) {
        case EnumRewardResult::SKIP:
            StartClosing();
            return;
        case EnumRewardResult::FAIL:
            _rewardButtons->Begin();
            return;
        case EnumRewardResult::NEED_REWARD:
            // The coins are multiplied before StartClosing saves them, so the saved amount
            // includes the reward. _haveReward tells Closing to play the coin flight.
            LevelFlow::Current().MultiplyEarnedCoins(_rewardButtons->Power());
            _haveReward = true;
            SyncCoinsCountText();
            StartClosing();
            return;
    }
    // Reached only by a value outside the three cases, since each of them returns.
    throw std::out_of_range("result");
}

void WinWindow::SetCoinsCountText(int coinsValue) {
    if (engine::Text* label = _coinsCountText.get()) {
        label->SetText("+" + std::to_string(coinsValue));
    }
}

void WinWindow::SyncCoinsCountText() {
    const ILevelFlow* flow = LevelFlow::CurrentOrNull();
    SetCoinsCountText(flow != nullptr ? flow->EarnedCoins() : 0);
}

void WinWindow::StartClosing() {
    // Saved before the routine starts, so banking the coins does not depend on the closing
    // animation.
    LevelFlow::Current().SaveEarnedCoins();
    _closing = StartRoutine(Closing());
}

engine::Routine WinWindow::Closing() {
    if (_rewardButtons) {
        _rewardButtons->Hide();
    }
    CoinsCounterWindow* counter = SyncedCounter(true);
    if (_haveReward && counter != nullptr) {
        const engine::RoutineHandle flight = counter->ShowScreenCoins();
        engine::World& world = co_await engine::ThisWorld{};
        // Holds the level build back until the coin flight has ended; without a reward or a
        // counter the build follows at once.
        co_await engine::Until([&world, flight] { return !world.IsRunning(flight); });
    }
    _closing = {};
    LevelFlow::Current().BuildLevel();
}

}  // namespace game
