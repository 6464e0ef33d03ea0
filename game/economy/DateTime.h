#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// The time rewards' date-times: instants, so that a change of time zone or daylight saving
// never moves a reward period.
using DateTime = std::chrono::system_clock::time_point;
using TimeSpan = std::chrono::system_clock::duration;
// The device's clock, which the trusted clock corrects; tests pass one of their own.
using DeviceClock = std::function<DateTime()>;

// A saved date-time that does not read as one.
class TimeFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The invariant general pattern "MM/dd/yyyy HH:mm:ss" (universal time, whole seconds).
std::string FormatInvariantDateTime(DateTime time);
// Reads that pattern, or "yyyy-MM-ddTHH:mm:ssZ"; anything else raises TimeFormatError
// ("String 'text' was not recognized as a valid DateTime.").
DateTime ParseInvariantDateTime(std::string_view text);

}  // namespace game
