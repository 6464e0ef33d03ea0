/*
 * Plays a timed advertisement while the game stands still. OnShow saves the time scale, sets it to
 * 0 and starts Countdown, which gives the scale back, hides the window and then reports to Ads.
 * The saved scale doubles as the sign that a countdown is running.
 */
#include "game/ui/windows/DeveloperAdsWindow.h"

#include <string>

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "game/sdk/Ads.h"

namespace game {

void DeveloperAdsWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_titleText", &DeveloperAdsWindow::_titleText)
        .Field("_countdownText", &DeveloperAdsWindow::_countdownText)
        .Field("_failToggle", &DeveloperAdsWindow::_failToggle)
        .Field("_failRewards", &DeveloperAdsWindow::_failRewards);
}

void DeveloperAdsWindow::OnInit() {
    if (CheckBox* toggle = _failToggle.get()) {
        toggle->SetState(_failRewards);
        // Drops the earlier subscription, so a repeated OnInit leaves one handler on the toggle.
        toggle->OnChangeState.Unsubscribe(_toggleToken);
        _toggleToken =
            toggle->OnChangeState.Subscribe(*this, [this](bool on) { _failRewards = on; });
    }
}

void DeveloperAdsWindow::SetFailRewards(bool fail) {
    _failRewards = fail;
    if (CheckBox* toggle = _failToggle.get()) {
        toggle->SetState(fail);
    }
}

void DeveloperAdsWindow::OnShow(const DeveloperAdKind& kind) {
    // A second start would save the 0 set by the first as the scale to return to, and the game
    // would stay frozen.
    if (CountingDown()) {
        return;
    }
    if (engine::Text* title = _titleText.get()) {
        title->SetText(kind == DeveloperAdKind::Reward ? "Developer rewarded advertisement"
                                                       : "Developer advertisement");
    }
    engine::Time& time = world().time();
    _savedTimeScale = time.timeScale;
    time.timeScale = 0.0F;
    StartRoutine(Countdown(kind));
}

engine::Routine DeveloperAdsWindow::Countdown(DeveloperAdKind kind) {
    for (int left = kSeconds; left > 0; --left) {
        ShowSecondsLeft(left);
        // Real seconds, since scaled time stands still at time scale 0. The label shows 3, 2 and 1
        // for a second each, then 0.
        co_await engine::RealSeconds{1.0F};
    }
    ShowSecondsLeft(0);
    // Read when the countdown ends, so a flip of the switch while it runs still counts.
    const bool fail = _failRewards;
    // Also ends CountingDown, without which an advertisement requested from the reward would be
    // ignored in OnShow.
    RestoreTimeScale();
    // Hidden first: a reward that shows the next advertisement finds the window free.
    Hide();
    if (kind == DeveloperAdKind::Reward) {
        if (fail) {
            Ads::ReportFail();
        } else {
            Ads::GrantReward();
        }
    }
}

void DeveloperAdsWindow::ShowSecondsLeft(int seconds) {
    if (engine::Text* text = _countdownText.get()) {
        text->SetText(std::to_string(seconds));
    }
}

void DeveloperAdsWindow::RestoreTimeScale() {
    // Emptied after use, so the calls from Countdown, OnDisable and OnDestroy can follow one
    // another and only the first writes the time scale.
    if (_savedTimeScale) {
        world().time().timeScale = *_savedTimeScale;
        _savedTimeScale.reset();
    }
}

void DeveloperAdsWindow::OnDisable() {
    RestoreTimeScale();
}

void DeveloperAdsWindow::OnDestroy() {
    RestoreTimeScale();
}

}  // namespace game
