/*
 * Holds the offline and daily rewards behind one interface and builds the real ones on demand.
 * Both slots start as null rewards; Init then visits offline before daily, and each enabled step
 * looks up its record and replaces its slot. A missing record throws, so a failure on the offline
 * side leaves the daily slot untouched.
 */
#include "game/economy/TimeRewards.h"

#include "game/base/NullReferenceError.h"
#include "game/base/Settings.h"
#include "game/configs/Configs.h"
#include "game/economy/DailyReward.h"
#include "game/economy/NetTime.h"
#include "game/economy/NullTimeReward.h"
#include "game/economy/OfflineReward.h"

namespace game {

TimeRewardSwitches TimeRewardSwitches::FromSettings() {
    return {Settings::OFFLINE_REWARD_ENABLE, Settings::DAILY_REWARD_ENABLE};
}

// Filling both slots here lets Offline() and Daily() dereference them even before Init.
TimeRewards::TimeRewards()
    : _offline(std::make_unique<NullTimeReward>()), _daily(std::make_unique<NullTimeReward>()) {}

TimeRewards::~TimeRewards() = default;

void TimeRewards::Init(Configs& configs, const Inventory& inventory, TimeRewardSwitches switches) {
    InitOfflineReward(configs, switches.offline);
    InitDailyReward(configs, inventory, switches.daily);
}

void TimeRewards::InitOfflineReward(Configs& configs, bool enabled) {
    if (!enabled) {
        return;
    }
    const auto* config = configs.Find<ConfOfflineReward>(kOfflineConfig);
    if (config == nullptr) {
        throw NullReferenceError("Not found config for offline reward.");
    }
    // The assignment destroys the previous reward, so a reference taken from Offline() earlier
    // dangles. The new reward refers to the record instead of copying it.
    _offline = std::make_unique<OfflineReward>(*config, *NetTime::Instance());
}

void TimeRewards::InitDailyReward(Configs& configs, const Inventory& inventory, bool enabled) {
    if (!enabled) {
        return;
    }
    const auto* config = configs.Find<ConfDailyReward>(kDailyConfig);
    if (config == nullptr) {
        throw NullReferenceError("Not found config for daily reward.");
    }
    _daily = std::make_unique<DailyReward>(*config, *NetTime::Instance(), inventory);
}

}  // namespace game
