/*
 * Measures the time between the last saved visit and the next one and turns it into a bonus per
 * full hour. Load keeps the saved time in _savedEntryTime; once the network time is available,
 * MeasureAbsence turns it into _absence, from which TakeOfflineBonus pays once.
 */
#include "game/economy/OfflineReward.h"

#include <algorithm>
#include <limits>

namespace game {

OfflineReward::OfflineReward(const ConfOfflineReward& config, NetTime& netTime)
    : _config(config), _netTime(netTime) {
    _availability = netTime.IsAvailable.SubscribeScoped(
        [this](const bool& available) { OnAvailability(available); });
}

void OfflineReward::OnAvailability(bool available) {
    if (!available) {
        if (_lastEntryTime) {
            // Noted before the entry is cleared, so that Save still has a time to write after
            // focus loss.
            _leftAt = Now();
        }
        _lastEntryTime.reset();
        return;
    }
    MeasureAbsence();
    _lastEntryTime = Now();
}

void OfflineReward::MeasureAbsence() {
    if (!_savedEntryTime) {
        return;
    }
    // A trusted time before the saved entry (the clock went back) is no time away at all.
    _absence = std::max(TimeSpan::zero(), Now() - *_savedEntryTime);
    // Used up, so that later focus changes in the same run do not measure again from the old
    // entry.
    _savedEntryTime.reset();
}

bool OfflineReward::TryGetReward(const ConfRewardItem*& reward) {
    reward = nullptr;
    if (_lastEntryTime) {
        (void)CalculateOfflineTime();
    }
    return false;
}

TimeSpan OfflineReward::CalculateOfflineTime() const {
    return _lastEntryTime ? Now() - *_lastEntryTime : TimeSpan::zero();
}

void OfflineReward::ResetTime() {
    _lastEntryTime = Now();
}

uint32_t OfflineReward::CalculateOfflineBonus() const {
    const auto hours =
        std::chrono::floor<std::chrono::hours>(std::min<TimeSpan>(_absence, kMaxOfflineTime));
    // At 20 per hour, 2 hours 59 minutes pay 40 if the cap allows them; the 64-bit product is then
    // limited to the 32-bit maximum instead of wrapping.
    const uint64_t bonus = static_cast<uint64_t>(hours.count()) * _config.bonusPerHour;
    return static_cast<uint32_t>(std::min<uint64_t>(bonus, std::numeric_limits<uint32_t>::max()));
}

uint32_t OfflineReward::TakeOfflineBonus() {
    const uint32_t bonus = CalculateOfflineBonus();
    _absence = TimeSpan::zero();
    return bonus;
}

void OfflineReward::Load(DataGame& data) {
    const std::string& saved = data.timeRewards.offline.lastEntryTime;
    _absence = TimeSpan::zero();
    _savedEntryTime.reset();
    _leftAt.reset();
    if (saved.empty()) {
        ResetTime();
        return;
    }
    _lastEntryTime = ParseInvariantDateTime(saved);
    _savedEntryTime = _lastEntryTime;
    // With the clock already available, no change of it need follow, so the absence is measured
    // here; otherwise OnAvailability does it later.
    if (_netTime->IsAvailable.Value()) {
        MeasureAbsence();
        _lastEntryTime = Now();
    }
}

void OfflineReward::Save(DataGame& data) {
    const std::optional<DateTime> entry = _lastEntryTime ? _lastEntryTime : _leftAt;
    data.timeRewards.offline.lastEntryTime =
        entry ? FormatInvariantDateTime(*entry) : std::string();
}

}  // namespace game
