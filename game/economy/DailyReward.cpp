/*
 * Decides when the day's gift is due, which item it is and when the streak starts over. The
 * clock's availability sets and clears _enterTime, which is compared with _nextRewardTime;
 * TryGetReward reports what is due, and TakeReward builds on it before moving the day and the
 * period on. Load and Save carry the day and both times across runs.
 */
#include "game/economy/DailyReward.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

namespace {

int64_t UnixSeconds(DateTime time) {
    return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace

DailyReward::DailyReward(const ConfDailyReward& rewards, NetTime& netTime,
                         const Inventory& inventory)
    : _rewards(rewards), _netTime(netTime), _inventory(inventory) {
    // The entry moment is fixed when the clock becomes available and does not advance afterwards,
    // so a reward falling due during a session waits for the next entry.
    _availability = netTime.IsAvailable.SubscribeScoped([this](const bool& available) {
        _enterTime = available ? std::optional<DateTime>(Now()) : std::nullopt;
    });
}

void DailyReward::ResetTime() {
    _lastEntryTime = Now();
    _nextRewardTime = _lastEntryTime + kPeriod;
}

void DailyReward::ResetReward() {
    SetDayIndex(0);
    ResetTime();
}

bool DailyReward::RewardIsWasted() const {
    if (!_enterTime) {
        return false;
    }
    // Both times are cut to whole seconds: with a reward due at 12:00:00, an entry at 12:00:00.9
    // the next day differs by 86400 and still counts, while 12:00:01 gives 86401 and is wasted.
    return UnixSeconds(*_enterTime) - UnixSeconds(_nextRewardTime) > kWastedAfterSeconds;
}

bool DailyReward::HasRewardNotReceived() const {
    return (_enterTime && *_enterTime >= _nextRewardTime) || (_dayIndex < 1 && !_calendarDone);
}

const ConfRewardItem& DailyReward::GetItemForTheDay(int32_t day) const {
    if (day < 0 || day >= DaysCount()) {
        throw std::out_of_range("day " + std::to_string(day) + " is outside the calendar of " +
                                std::to_string(DaysCount()) + " days");
    }
    const ConfDailyRewardItemsCollection& items = _rewards.days[static_cast<size_t>(day)].items;
    for (const ConfRewardItem& unique : items.uniqueItems) {
        if (!_inventory.IsPurchasedItem(unique.item.protoId)) {
            return unique;
        }
    }
    return items.reserveItem;
}

bool DailyReward::TryGetReward(const ConfRewardItem*& reward) {
    reward = nullptr;
    if (RewardIsWasted()) {
        // This call pays nothing, but ResetReward clears _calendarDone, so the next call finds day
        // 0 due at once.
        ResetReward();
        return false;
    }
    if (HasRewardNotReceived()) {
        reward = &GetItemForTheDay(_dayIndex);
        return true;
    }
    return false;
}

bool DailyReward::TakeReward(const ConfRewardItem*& reward) {
    reward = nullptr;
    if (!IsAvailable() || !TryGetReward(reward)) {
        return false;
    }
    // In a 7-day calendar, taking day 6 wraps to 0 with _calendarDone set; without the flag
    // HasRewardNotReceived would offer day 0 immediately.
    const bool lastDay = _dayIndex + 1 >= DaysCount();
    _dayIndex = lastDay ? 0 : _dayIndex + 1;
    _calendarDone = lastDay;
    ResetTime();
    return true;
}

void DailyReward::Load(DataGame& data) {
    const DataDailyReward& saved = data.timeRewards.daily;
    // Compared unsigned, before the cast, so that a huge saved index cannot turn into a negative
    // day.
    if (saved.dayIndex > static_cast<uint32_t>(DaysCount())) {
        RefuseValue("timeRewards.daily.dayIndex = " + std::to_string(saved.dayIndex) +
                    " (beyond the calendar of " + std::to_string(DaysCount()) +
                    " days); reset to 0");
        SetDayIndex(0);
    } else if (saved.dayIndex == static_cast<uint32_t>(DaysCount()) && DaysCount() > 0) {
        _dayIndex = 0;
        _calendarDone = true;
    } else {
        SetDayIndex(static_cast<int32_t>(saved.dayIndex));
    }
    if (saved.lastEntryTime.empty()) {
        ResetTime();
        return;
    }
    _lastEntryTime = ParseInvariantDateTime(saved.lastEntryTime);
    _nextRewardTime = ParseInvariantDateTime(saved.nextRewardTime);
}

void DailyReward::Save(DataGame& data) {
    DataDailyReward& saved = data.timeRewards.daily;
    saved.dayIndex = _calendarDone ? static_cast<uint32_t>(DaysCount())
                                   : static_cast<uint32_t>(std::max(_dayIndex, 0));
    saved.lastEntryTime = FormatInvariantDateTime(_lastEntryTime);
    saved.nextRewardTime = FormatInvariantDateTime(_nextRewardTime);
}

}  // namespace game
