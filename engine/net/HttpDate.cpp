/*
 * Converts between the fixed 29-character HTTP date text and seconds since the Unix epoch. Parsing
 * works in two stages: the length and the fixed characters are matched against kShape, after which
 * each field sits at a known offset and is checked by value. Formatting uses the same name tables
 * the other way round, from number to name.
 */
#include "engine/net/HttpDate.h"

#include <array>
#include <cstdio>

namespace engine {

namespace {

using namespace std::chrono;

// Sunday comes first so that an index equals weekday::c_encoding(), which counts from Sunday as 0.
constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// "Sun, 06 Nov 1994 08:49:37 GMT"
constexpr std::string_view kShape = "www, dd mmm yyyy hh:mm:ss GMT";

std::optional<int> Digits(std::string_view text) {
    // Signs and blanks are refused, so " 6" gives none.
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

template <size_t N>
std::optional<unsigned> IndexOf(const std::array<std::string_view, N>& names,
                                std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<unsigned>(i);
        }
    }
    return std::nullopt;
}

bool SeparatorsInPlace(std::string_view text) {
    // text must be as long as kShape, since text[i] is read unchecked. Lower-case letters in the
    // shape mark fields and are skipped.
    for (size_t i = 0; i < kShape.size(); ++i) {
        const char shape = kShape[i];
        const bool fixed = shape == ',' || shape == ' ' || shape == ':' || shape == 'G' ||
                           shape == 'M' || shape == 'T';
        if (fixed && text[i] != shape) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<sys_seconds> ParseImfFixdate(std::string_view text) {
    if (text.size() != kShape.size() || !SeparatorsInPlace(text)) {
        return std::nullopt;
    }
    const auto weekdayIndex = IndexOf(kWeekdays, text.substr(0, 3));
    const auto dayNumber = Digits(text.substr(5, 2));
    const auto monthIndex = IndexOf(kMonths, text.substr(8, 3));
    const auto yearNumber = Digits(text.substr(12, 4));
    const auto hours = Digits(text.substr(17, 2));
    const auto minutes = Digits(text.substr(20, 2));
    const auto secs = Digits(text.substr(23, 2));
    if (!weekdayIndex || !dayNumber || !monthIndex || !yearNumber || !hours || !minutes || !secs) {
        return std::nullopt;
    }
    const year_month_day date{year{*yearNumber}, month{*monthIndex + 1},
                              day{static_cast<unsigned>(*dayNumber)}};
    // Checked before the conversion to sys_days, which needs a real date: 30 Feb passes Digits but
    // is not ok.
    if (!date.ok() || *hours > 23 || *minutes > 59 || *secs > 59) {
        return std::nullopt;
    }
    const sys_days days{date};
    // 6 Nov 1994 was a Sunday, so for that date just index 0 passes.
    if (weekday{days}.c_encoding() != *weekdayIndex) {
        return std::nullopt;
    }
    // The chrono names are qualified because the local hours and minutes hide them. 08:49:37 adds
    // 31777 seconds to midnight.
    return sys_seconds{days} + std::chrono::hours{*hours} + std::chrono::minutes{*minutes} +
           std::chrono::seconds{*secs};
}

std::string FormatImfFixdate(sys_seconds time) {
    // floor rounds down before 1970 too: one second before the epoch falls on 31 Dec 1969 and
    // leaves 23:59:59, not a negative time.
    const sys_days days = floor<std::chrono::days>(time);
    const year_month_day date{days};
    const hh_mm_ss clock{time - days};
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02u %s %04d %02d:%02d:%02d GMT",
                  kWeekdays[weekday{days}.c_encoding()].data(), static_cast<unsigned>(date.day()),
                  kMonths[static_cast<unsigned>(date.month()) - 1].data(),
                  static_cast<int>(date.year()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

}  // namespace engine
