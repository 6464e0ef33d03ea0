#pragma once

#include <memory>

#include "game/economy/ITimeReward.h"

namespace game {

class Configs;
class Inventory;

// Which time rewards are built: the build settings, unless a test says otherwise.
struct TimeRewardSwitches {
    bool offline = false;
    bool daily = false;

    static TimeRewardSwitches FromSettings();
};

// The daily and the offline reward, each a NullTimeReward until Init replaces the ones whose
// switch is on. The game data registers Daily() and then Offline() as persistent structures
// after Init, so that only enabled rewards read and write the save.
class TimeRewards {
public:
    static constexpr const char* kOfflineConfig = "@time_rewards/offline_reward";
    static constexpr const char* kDailyConfig = "@time_rewards/daily_reward";

    TimeRewards();
    ~TimeRewards();
    TimeRewards(const TimeRewards&) = delete;
    TimeRewards& operator=(const TimeRewards&) = delete;

    ITimeReward& Offline() { return *_offline; }
    ITimeReward& Daily() { return *_daily; }

    // Once, after the configuration is loaded and before the save is. A switched-on reward
    // takes the world's trusted clock (NetTime::Instance, so it starts asking) and, for the
    // daily one, the inventory. A switched-on reward without its record raises
    // NullReferenceError; the configs and the inventory must outlive the rewards.
    void Init(Configs& configs, const Inventory& inventory,
              TimeRewardSwitches switches = TimeRewardSwitches::FromSettings());
    void InitOfflineReward(Configs& configs, bool enabled);
    void InitDailyReward(Configs& configs, const Inventory& inventory, bool enabled);

private:
    std::unique_ptr<ITimeReward> _offline;
    std::unique_ptr<ITimeReward> _daily;
};

}  // namespace game
