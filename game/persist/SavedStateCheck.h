#pragma once

#include <cstdint>
#include <string_view>

#include "game/autogen/DataRecords.h"

namespace game {

// The domain checks of the saved records whose holders take them without checks of their own:
// the player progress and its level reward, the time rewards and the buffs. The game data runs
// them on the loaded state before any holder sees it, and on the remote record, which is written
// back with every save. The inventory checks its own lists, since only it knows the configured
// items.
//
// Each value outside its domain is dropped or reset, with one log line naming it (see
// LogRefusedSaveValue):
//
// | value                                  | domain                        | else        |
// |----------------------------------------|-------------------------------|-------------|
// | progress.completed                     | at most kMaxCompletedLevels   | reset to 0  |
// | progress.sequence[i] (level ids)       | at most kMaxId                | dropped     |
// | progress.position (after the above)    | below the sequence's length   | reset to 0  |
// |                                        | (0 for an empty sequence)     |             |
// | progress.levelReward.itemId            | at most kMaxId                | reset to 0  |
// | progress.levelReward.progress          | a number from 0 to 100        | reset to 0  |
// | timeRewards.*.lastEntryTime,           | "" or a time (IsSavedTime)    | reset to "" |
// | timeRewards.daily.nextRewardTime       |                               |             |
// | timeRewards.daily.dayIndex             | at most kMaxDayIndex          | reset to 0  |
// | buffs.buffs[i].type                    | an EnumBuffType               | dropped     |
// | buffs.buffs[i].level                   | at most kMaxBuffLevel         | dropped     |
//
// The bounds are far beyond what play reaches; they catch the values that damage makes.
class SavedStateCheck {
public:
    static constexpr uint32_t kMaxCompletedLevels = 1'000'000;
    // Record ids are 28-bit hashes or generated from 2^29 up; anything above is a negative
    // number read as unsigned, or damage.
    static constexpr uint32_t kMaxId = 2'147'483'647;
    static constexpr uint32_t kMaxDayIndex = 10'000;
    static constexpr uint32_t kMaxBuffLevel = 10'000;

    // Drops or resets every value of data outside its domain; the number of values refused.
    // prefix goes before the field names in the log lines ("remote.").
    static int Check(DataGame& data, std::string_view prefix = {});

    // A date and time as the time rewards write them: "MM/dd/yyyy HH:mm:ss" (the invariant
    // general pattern) or ISO 8601 "yyyy-MM-ddTHH:mm:ss" with an optional "Z", naming a real
    // calendar day and time of day.
    static bool IsSavedTime(std::string_view text);
};

}  // namespace game
