/*
 * Shows the main screen's reward buttons according to what is available now and opens their
 * windows. AttachTo creates the menu once; from then on OnEnable and OnUpdate both run Refresh,
 * which asks the reward objects afresh and keeps no copy of their state. Daily and Offline reach
 * those objects through the current level flow and give null when there is none, so their callers
 * check first.
 */
#include "game/ui/windows/rewards/RewardsMenu.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "game/base/Assets.h"
#include "game/base/Settings.h"
#include "game/economy/DailyReward.h"
#include "game/economy/OfflineReward.h"
#include "game/economy/TimeRewards.h"
#include "game/ui/UI.h"
#include "game/ui/windows/LevelFlow.h"
#include "game/ui/windows/TestPlayWindow.h"
#include "game/ui/windows/rewards/DailyWindow.h"
#include "game/ui/windows/rewards/OfflineWindow.h"

namespace game {
namespace {

void SetShown(engine::Component* component, bool shown) {
    // Refresh runs on each update, so the active state is touched only when it really changes.
    if (component != nullptr && component->gameObject().activeSelf() != shown) {
        component->gameObject().SetActive(shown);
    }
}

}  // namespace

void RewardsMenu::Describe(engine::TypeBuilder& t) {
    t.Field("_dailyButton", &RewardsMenu::_dailyButton)
        .Field("_dailyBadge", &RewardsMenu::_dailyBadge)
        .Field("_offlineButton", &RewardsMenu::_offlineButton)
        .Field("_testPlayButton", &RewardsMenu::_testPlayButton);
}

bool RewardsMenu::HasButtons() {
    return Settings::DAILY_REWARD_ENABLE || Settings::OFFLINE_REWARD_ENABLE ||
           Settings::DEVELOPER_ADS;
}

RewardsMenu* RewardsMenu::AttachTo(engine::GameObject& mainWindow) {
    if (!HasButtons()) {
        return nullptr;
    }
    // A repeated call returns the menu already under the window, so a second one is not stacked on
    // it.
    if (RewardsMenu* attached = mainWindow.GetComponentInChildren<RewardsMenu>(true)) {
        return attached;
    }
    RewardsMenu* menu =
        Assets::Create(Assets::Load<RewardsMenu>(kTemplate), &mainWindow.transform());
    // Activated explicitly, whatever active state the template was saved with.
    menu->gameObject().SetActive(true);
    return menu;
}

// Null in three cases: no level flow, no time rewards in it, or a daily reward of another type
// than DailyReward.
DailyReward* RewardsMenu::Daily() {
    ILevelFlow* flow = LevelFlow::CurrentOrNull();
    TimeRewards* rewards = flow != nullptr ? flow->GameTimeRewards() : nullptr;
    return rewards != nullptr ? dynamic_cast<DailyReward*>(&rewards->Daily()) : nullptr;
}

OfflineReward* RewardsMenu::Offline() {
    ILevelFlow* flow = LevelFlow::CurrentOrNull();
    TimeRewards* rewards = flow != nullptr ? flow->GameTimeRewards() : nullptr;
    return rewards != nullptr ? dynamic_cast<OfflineReward*>(&rewards->Offline()) : nullptr;
}

void RewardsMenu::OnCreate() {
    if (engine::Button* b = _dailyButton.get()) {
        b->onClick.Subscribe(*this, [this] { OpenDaily(); });
    }
    if (engine::Button* b = _offlineButton.get()) {
        b->onClick.Subscribe(*this, [this] { OpenOffline(); });
    }
    if (engine::Button* b = _testPlayButton.get()) {
        b->onClick.Subscribe(*this, [this] { OpenTestPlay(); });
    }
}

void RewardsMenu::Refresh() {
    const DailyReward* daily = Daily();
    const bool dailyReady = daily != nullptr && daily->IsAvailable();
    SetShown(_dailyButton.get(), dailyReady);
    if (engine::GameObject* badge = _dailyBadge.get()) {
        // dailyReady already implies that daily is not null, so the short circuit guards the call.
        const bool due = dailyReady && daily->HasRewardNotReceived();
        if (badge->activeSelf() != due) {
            badge->SetActive(due);
        }
    }
    const OfflineReward* offline = Offline();
    // This only calculates the bonus. Taking it belongs to OpenOffline, because a take here would
    // spend the coins on a mere refresh. An available reward of 0 coins keeps the button hidden.
    SetShown(_offlineButton.get(),
             offline != nullptr && offline->IsAvailable() && offline->CalculateOfflineBonus() > 0);
    SetShown(_testPlayButton.get(), Settings::DEVELOPER_ADS);
}

void RewardsMenu::OpenDaily() {
    // Asked again at the click, since availability may have changed after the last Refresh and
    // this method can also be called directly.
    if (DailyReward* daily = Daily(); daily != nullptr && daily->IsAvailable()) {
        UI::ShowWindow<DailyWindow>(daily);
    }
}

void RewardsMenu::OpenOffline() {
    OfflineReward* offline = Offline();
    if (offline == nullptr || !offline->IsAvailable()) {
        return;
    }
    // Taken as the screen opens: the same absence never pays twice, whatever the player does.
    const auto bonus = static_cast<int32_t>(offline->TakeOfflineBonus());
    // The amount is read anew by the take, so it can be 0 even though the button was showing; then
    // no window opens.
    if (bonus > 0) {
        UI::ShowWindow<OfflineWindow>(bonus);
    }
}

void RewardsMenu::OpenTestPlay() {
    UI::ShowWindow<TestPlayWindow>();
}

}  // namespace game
