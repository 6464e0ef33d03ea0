/*
 * Turns instants into fixed-width text in universal time and back. A shape string describes each
 * accepted layout, and Read matches it character by character while collecting six numbers;
 * ParseInvariantDateTime tries one layout, then the other, and checks the ranges that Read leaves
 * open. Fractions of a second are dropped on writing.
 */
#include "game/economy/DateTime.h"

#include <cstdio>
#include <optional>

namespace game {

namespace {

using namespace std::chrono;

struct Fields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Reads text against shape, where each 'n' is one digit and every other character must be
// there as it stands; the digits go into the fields named by the order letters.
std::optional<Fields> Read(std::string_view text, std::string_view shape, std::string_view order) {
    if (text.size() != shape.size()) {
        return std::nullopt;
    }
    Fields fields;
    // The number groups in shape and the letters in order must match in count, at most six: the
    // n-th group fills the n-th letter's field.
    int* targets[6] = {};
    for (size_t i = 0; i < order.size(); ++i) {
        switch (order[i]) {
            case 'y':
                targets[i] = &fields.year;
                break;
            case 'M':
                targets[i] = &fields.month;
                break;
            case 'd':
                targets[i] = &fields.day;
                break;
            case 'H':
                targets[i] = &fields.hour;
                break;
            case 'm':
                targets[i] = &fields.minute;
                break;
            default:
                targets[i] = &fields.second;
                break;
        }
    }
    size_t field = 0;
    bool inNumber = false;
    for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] != 'n') {
            if (text[i] != shape[i]) {
                return std::nullopt;
            }
            // The first separator after a digit closes the number: in "03/05/2024" the digits 0
            // and 3 build month 3, then '/' moves on to the day.
            if (inNumber) {
                ++field;
                inNumber = false;
            }
            continue;
        }
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        *targets[field] = *targets[field] * 10 + (text[i] - '0');
        inNumber = true;
    }
    return fields;
}

std::string Unrecognised(std::string_view text) {
    return "String '" + std::string(text) + "' was not recognized as a valid DateTime.";
}

}  // namespace

std::string FormatInvariantDateTime(DateTime time) {
    const sys_seconds seconds = floor<std::chrono::seconds>(time);
    // Flooring keeps the clock part non-negative before 1970 too: one second before the epoch is
    // day -1 plus 86399 seconds, written 12/31/1969 23:59:59.
    const sys_days days = floor<std::chrono::days>(seconds);
    const year_month_day date{days};
    const hh_mm_ss clock{seconds - days};
    char text[48];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d",
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(date.year()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

DateTime ParseInvariantDateTime(std::string_view text) {
    std::optional<Fields> fields = Read(text, "nn/nn/nnnn nn:nn:nn", "MdyHms");
    if (!fields) {
        fields = Read(text, "nnnn-nn-nnTnn:nn:nnZ", "yMdHms");
    }
    if (!fields) {
        throw TimeFormatError(Unrecognised(text));
    }
    const year_month_day date{year{fields->year}, month{static_cast<unsigned>(fields->month)},
                              day{static_cast<unsigned>(fields->day)}};
    // Read lets only digits through, so no value is negative; ok() rejects days the month lacks,
    // such as 02/29/2023, and a second of 60 is refused.
    if (!date.ok() || fields->hour > 23 || fields->minute > 59 || fields->second > 59) {
        throw TimeFormatError(Unrecognised(text));
    }
    return sys_days{date} + hours{fields->hour} + minutes{fields->minute} + seconds{fields->second};
}

}  // namespace game
