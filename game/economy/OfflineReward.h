#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/economy/DateTime.h"
#include "game/economy/ITimeReward.h"
#include "game/economy/NetTime.h"

namespace game {

// A gift for the time spent away from the game. TryGetReward never pays an item; the bonus is
// a coin amount the offline screen is opened with: bonusPerHour for each whole hour away, for
// at most kMaxOfflineTime.
//
// The absence is measured by the trusted clock alone: from the entry time the save holds to
// the trusted time that arrives after the load. A device clock set ahead or back changes
// nothing, and a bonus taken is gone, so the same absence never pays twice.
class OfflineReward final : public ITimeReward {
public:
    static constexpr auto kMaxOfflineTime = std::chrono::hours{24};

    // The record must outlive the reward; the clock may go first (the reward then raises a
    // missing-reference error where it needs the time).
    OfflineReward(const ConfOfflineReward& config, NetTime& netTime);
    OfflineReward(const OfflineReward&) = delete;
    OfflineReward& operator=(const OfflineReward&) = delete;

    bool IsAvailable() const override { return _lastEntryTime.has_value(); }
    bool TryGetReward(const ConfRewardItem*& reward) override;
    // Since the last entry, by the clock's time; zero without one.
    TimeSpan CalculateOfflineTime() const;
    void ResetTime();

    // The trusted time away before this entry (zero until it is known, and after it was taken).
    TimeSpan Absence() const { return _absence; }
    uint32_t CalculateOfflineBonus() const;
    // The bonus, once: the absence is spent.
    uint32_t TakeOfflineBonus();
    const ConfRewardItem& Item() const { return _config.item; }

    // "lastEntryTime" of the save's offline reward; a time that does not read raises
    // TimeFormatError. Saved is the entry time, or after a focus loss the time the player left.
    void Load(DataGame& data) override;
    void Save(DataGame& data) override;

    std::optional<DateTime> LastEntryTime() const { return _lastEntryTime; }

private:
    void OnAvailability(bool available);
    void MeasureAbsence();
    DateTime Now() const { return _netTime->Time(); }

    const ConfOfflineReward& _config;
    engine::Ref<NetTime> _netTime;
    std::optional<DateTime> _lastEntryTime;
    // The entry time the save held, until the trusted time has measured the absence from it.
    std::optional<DateTime> _savedEntryTime;
    TimeSpan _absence{};
    // When the player last left a trusted stretch (focus loss clears the entry time, but the
    // save, which comes with the pause, still needs to know when the absence began).
    std::optional<DateTime> _leftAt;
    engine::Subscription _availability;
};

}  // namespace game
