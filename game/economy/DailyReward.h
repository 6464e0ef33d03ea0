#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/economy/DateTime.h"
#include "game/economy/ITimeReward.h"
#include "game/economy/NetTime.h"
#include "game/persist/Inventory.h"

namespace game {

// A calendar of daily gifts collected once a day, with a streak lost when a day is missed.
//
// The trusted clock decides: a reward is due when the trusted time at entry reaches the next
// reward time, and TakeReward, which moves the calendar on, needs the trusted time. The
// calendar starts again after its last day; that new first day is due a full day later, not at
// once.
class DailyReward final : public ITimeReward {
public:
    static constexpr auto kPeriod = std::chrono::hours{24};
    static constexpr int64_t kWastedAfterSeconds = 86400;

    // The calendar and the inventory must outlive the reward; the clock may go first (the
    // reward then raises a missing-reference error where it needs the time).
    DailyReward(const ConfDailyReward& rewards, NetTime& netTime, const Inventory& inventory);
    DailyReward(const DailyReward&) = delete;
    DailyReward& operator=(const DailyReward&) = delete;

    bool IsAvailable() const override { return _enterTime.has_value(); }
    int32_t DayIndex() const { return _dayIndex; }
    void SetDayIndex(int32_t day) {
        _dayIndex = day;
        _calendarDone = false;
    }
    int32_t DaysCount() const { return static_cast<int32_t>(_rewards.days.size()); }

    bool HasRewardNotReceived() const;
    // The first unique item of the day the player does not own yet, else the day's reserve
    // item. Raises std::out_of_range for a day outside the calendar.
    const ConfRewardItem& GetItemForTheDay(int32_t day) const;
    bool TryGetReward(const ConfRewardItem*& reward) override;
    // The player came back more than a full day after the reward became due.
    bool RewardIsWasted() const;
    void ResetReward();
    void ResetTime();

    // Takes the reward due, as TryGetReward finds it, and moves on to the next day (after the
    // last day, the first) with a new 24-hour period from now. Without the trusted time
    // nothing is taken: reward is nullptr and the result false.
    bool TakeReward(const ConfRewardItem*& reward);

    // "dayIndex", "lastEntryTime", "nextRewardTime" of the save's daily reward. A time that does
    // not read raises TimeFormatError; a day beyond the calendar is refused and reset to 0.
    void Load(DataGame& data) override;
    void Save(DataGame& data) override;

    DateTime LastEntryTime() const { return _lastEntryTime; }
    DateTime NextRewardTime() const { return _nextRewardTime; }
    std::optional<DateTime> EnterTime() const { return _enterTime; }

private:
    DateTime Now() const { return _netTime->Time(); }

    const ConfDailyReward& _rewards;
    engine::Ref<NetTime> _netTime;
    const Inventory& _inventory;
    int32_t _dayIndex = 0;
    // The last day was taken and the calendar is back at day 0: that day waits for its period
    // instead of being due at once as a first day is. Saved as a day index of DaysCount.
    bool _calendarDone = false;
    DateTime _lastEntryTime{};
    DateTime _nextRewardTime{};
    std::optional<DateTime> _enterTime;
    engine::Subscription _availability;
};

}  // namespace game
