/*
 * Repairs a loaded DataGame in place, bringing the fields it covers back into their ranges. Check
 * runs one pass each over the progress, the time rewards and the buffs, and all three report to a
 * single Refusals object that logs and counts. Bad numbers and times are reset, while bad list
 * elements are left out of a filtered copy, which is written back only when something was dropped.
 * Times are judged as text, by fixed positions and calendar rules, without a locale.
 */
#include "game/persist/SavedStateCheck.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/persist/IPersistent.h"
#include "game/util/Text.h"

namespace game {

namespace {

// The number written with digits count digits at text[at], or -1.
int Digits(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        // The callers ask for two or four digits, so value stays far below the limit of int.
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsLeapYear(int year) {
    // Centuries are leap years only when 400 divides them: 2000 and 2024 are, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsDateAndTime(int year, int month, int day, int hour, int minute, int second) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Digits returns -1 for text that is not a number, and the lower bounds here and below refuse
    // it. The month has to be checked before it indexes kDays.
    if (year < 1 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    // February 2024 gets 28 + 1 = 29 days and February 2023 gets 28, so 29 February 2023 is
    // refused.
    const int days = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    return day <= days && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
           second < 60;
}

bool Separators(std::string_view text, std::initializer_list<std::pair<size_t, char>> at) {
    for (const auto& [i, c] : at) {
        if (i >= text.size() || text[i] != c) {
            return false;
        }
    }
    return true;
}

// MM/dd/yyyy HH:mm:ss
bool IsInvariantTime(std::string_view t) {
    // The length is tested first, so the fixed offsets fit. In "03/09/2024 07:05:00" the year is
    // read at 6, the month at 0 and the day at 3, giving 9 March 2024.
    return t.size() == 19 && Separators(t, {{2, '/'}, {5, '/'}, {10, ' '}, {13, ':'}, {16, ':'}}) &&
           IsDateAndTime(Digits(t, 6, 4), Digits(t, 0, 2), Digits(t, 3, 2), Digits(t, 11, 2),
                         Digits(t, 14, 2), Digits(t, 17, 2));
}

// yyyy-MM-ddTHH:mm:ss[Z]
bool IsIsoTime(std::string_view t) {
    // The Z may only be the twentieth character and shifts no offset before it. Fractions of a
    // second and numeric zone offsets fail on length.
    return (t.size() == 19 || (t.size() == 20 && t.back() == 'Z')) &&
           Separators(t, {{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}}) &&
           IsDateAndTime(Digits(t, 0, 4), Digits(t, 5, 2), Digits(t, 8, 2), Digits(t, 11, 2),
                         Digits(t, 14, 2), Digits(t, 17, 2));
}

// Counts and logs the refusals of one check.
class Refusals {
public:
    explicit Refusals(std::string_view prefix) : _prefix(prefix) {}

    // A value equal to bound is kept; domain only supplies words for the log line.
    void Reset(uint32_t& value, uint32_t bound, const std::string& field, const char* domain) {
        if (value > bound) {
            Refuse(field + " = " + std::to_string(value) + " (" + domain + " " +
                   std::to_string(bound) + "); reset to 0");
            value = 0;
        }
    }
    void ResetTime(std::string& value, const std::string& field) {
        if (!value.empty() && !SavedStateCheck::IsSavedTime(value)) {
            Refuse(field + " = \"" + value + "\" (not a time); reset to \"\"");
            value.clear();
        }
    }
    // Every refusal comes through here, which keeps count in step with the logged values.
    void Refuse(const std::string& what) {
        LogRefusedSaveValue(_prefix + what);
        ++count;
    }
    int count = 0;

private:
    std::string _prefix;
};

// The sequence is filtered before position is compared with its length, because dropping ids
// shortens it. With ids 5, 3000000000 and 7 and position 2, the middle id goes, the length becomes
// 2 and position is reset to 0.
void CheckProgress(DataProgress& progress, Refusals& refusals) {
    refusals.Reset(progress.completed, SavedStateCheck::kMaxCompletedLevels, "progress.completed",
                   "more than");
    std::vector<uint32_t> sequence;
    for (size_t i = 0; i < progress.sequence.size(); ++i) {
        const uint32_t id = progress.sequence[i];
        if (id > SavedStateCheck::kMaxId) {
            refusals.Refuse("progress.sequence[" + std::to_string(i) + "] = " + std::to_string(id) +
                            " (more than " + std::to_string(SavedStateCheck::kMaxId) +
                            "); dropped");
        } else {
            sequence.push_back(id);
        }
    }
    if (sequence.size() != progress.sequence.size()) {
        progress.sequence.assign(sequence.begin(), sequence.end());
    }
    const size_t length = progress.sequence.size();
    // Position 0 of an empty sequence is valid, though the first comparison alone would refuse it.
    if (progress.position >= length && !(length == 0 && progress.position == 0)) {
        refusals.Refuse("progress.position = " + std::to_string(progress.position) +
                        " (not below the sequence's length " + std::to_string(length) +
                        "); reset to 0");
        progress.position = 0;
    }
    refusals.Reset(progress.levelReward.itemId, SavedStateCheck::kMaxId,
                   "progress.levelReward.itemId", "more than");
    float& reward = progress.levelReward.progress;
    // NaN compares false with both bounds, so without isfinite it would pass as a valid reward.
    if (!std::isfinite(reward) || reward < 0.0F || reward > 100.0F) {
        refusals.Refuse("progress.levelReward.progress = " + ToText(reward) +
                        " (not from 0 to 100); reset to 0");
        reward = 0.0F;
    }
}

void CheckTimeRewards(DataTimeRewards& rewards, Refusals& refusals) {
    refusals.ResetTime(rewards.offline.lastEntryTime, "timeRewards.offline.lastEntryTime");
    refusals.ResetTime(rewards.daily.nextRewardTime, "timeRewards.daily.nextRewardTime");
    refusals.ResetTime(rewards.daily.lastEntryTime, "timeRewards.daily.lastEntryTime");
    refusals.Reset(rewards.daily.dayIndex, SavedStateCheck::kMaxDayIndex,
                   "timeRewards.daily.dayIndex", "more than");
}

void CheckBuffs(DataBuffs& buffs, Refusals& refusals) {
    std::vector<DataBuff> kept;
    for (size_t i = 0; i < buffs.buffs.size(); ++i) {
        const DataBuff& buff = buffs.buffs[i];
        const std::string field = "buffs.buffs[" + std::to_string(i) + "]";
        // Compared as a number, since an enum variable can hold a value that no enumerator names.
        // The range test relies on the enumerators from BUFF1 to BUFF3 being consecutive.
        const auto type = static_cast<int32_t>(buff.type);
        if (type < static_cast<int32_t>(EnumBuffType::BUFF1) ||
            type > static_cast<int32_t>(EnumBuffType::BUFF3)) {
            refusals.Refuse(field + ".type = " + std::to_string(type) +
                            " (not a buff type); dropped");
        } else if (buff.level > SavedStateCheck::kMaxBuffLevel) {
            refusals.Refuse(field + ".level = " + std::to_string(buff.level) + " (more than " +
                            std::to_string(SavedStateCheck::kMaxBuffLevel) + "); dropped");
        } else {
            kept.push_back(buff);
        }
    }
    if (kept.size() != buffs.buffs.size()) {
        // In place: the buffs holder keeps the very list of the record.
        buffs.buffs.assign(kept.begin(), kept.end());
    }
}

}  // namespace

// A result of zero means data was left as it was. The passes work on separate parts of data, so
// their order decides only the order of the log lines.
int SavedStateCheck::Check(DataGame& data, std::string_view prefix) {
    Refusals refusals(prefix);
    CheckProgress(data.progress, refusals);
    CheckTimeRewards(data.timeRewards, refusals);
    CheckBuffs(data.buffs, refusals);
    return refusals.count;
}

// No text matches both forms, since position 2 is a slash in one and a digit in the other. Empty
// text is not a time here; ResetTime lets it through by itself.
bool SavedStateCheck::IsSavedTime(std::string_view text) {
    return IsInvariantTime(text) || IsIsoTime(text);
}

}  // namespace game
