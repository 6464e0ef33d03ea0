#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The HTTP-date of RFC 7231 in its one preferred form, IMF-fixdate:
// "Sun, 06 Nov 1994 08:49:37 GMT". Parsing is exact: the obsolete RFC 850 and asctime forms,
// other spacing, lower-case names, a weekday that does not fall on the date, a day the month
// does not have and leap seconds are all refused (none).
std::optional<std::chrono::sys_seconds> ParseImfFixdate(std::string_view text);
std::string FormatImfFixdate(std::chrono::sys_seconds time);

}  // namespace engine
