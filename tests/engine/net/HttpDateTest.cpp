/*
 * Checks both directions of the HTTP date conversion: ParseImfFixdate turns a text into a point in
 * time or an empty result, and FormatImfFixdate writes the text. A known instant pins the parser,
 * and a round trip ties the two together. A table of other spellings, each run as a test of its
 * own, shows that only the one exact form is read.
 */
#include "engine/net/HttpDate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace engine {
namespace {

using namespace std::chrono;

TEST(HttpDateTest, ReadsTheImfFixdateOfRfc7231) {
    const auto parsed = ParseImfFixdate("Sun, 06 Nov 1994 08:49:37 GMT");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->time_since_epoch().count(), 784111777);
}

TEST(HttpDateTest, WritesWhatItReads) {
    // Minute 5 and second 9 have one digit, so the text shows whether they are padded to "05" and
    // "09".
    const sys_seconds leapDay =
        sys_days{year{2024} / February / 29} + hours{23} + minutes{5} + seconds{9};
    EXPECT_EQ(FormatImfFixdate(leapDay), "Thu, 29 Feb 2024 23:05:09 GMT");
    EXPECT_EQ(ParseImfFixdate(FormatImfFixdate(leapDay)), leapDay);
}

struct Malformed {
    const char* name;
    const char* text;
};

class HttpDateMalformedTest : public testing::TestWithParam<Malformed> {};

TEST_P(HttpDateMalformedTest, IsRefused) {
    EXPECT_FALSE(ParseImfFixdate(GetParam().text).has_value()) << GetParam().text;
}

// 6 November 1994 was a Sunday, so "Mon" shows that the weekday is checked against the date. "-9"
// has the right width, and a plain integer parser would take it as a number.
INSTANTIATE_TEST_SUITE_P(
    Forms, HttpDateMalformedTest,
    testing::Values(Malformed{"Empty", ""}, Malformed{"Rfc850", "Sunday, 06-Nov-94 08:49:37 GMT"},
                    Malformed{"Asctime", "Sun Nov  6 08:49:37 1994"},
                    Malformed{"OtherZone", "Sun, 06 Nov 1994 08:49:37 UTC"},
                    Malformed{"NumericZone", "Sun, 06 Nov 1994 08:49:37 +0000"},
                    Malformed{"OneDigitDay", "Sun, 6 Nov 1994 08:49:37 GMT"},
                    Malformed{"LowerCaseMonth", "Sun, 06 nov 1994 08:49:37 GMT"},
                    Malformed{"WrongWeekday", "Mon, 06 Nov 1994 08:49:37 GMT"},
                    Malformed{"NoSuchDay", "Tue, 30 Feb 2024 08:49:37 GMT"},
                    Malformed{"Hour24", "Sun, 06 Nov 1994 24:00:00 GMT"},
                    Malformed{"LeapSecond", "Sun, 06 Nov 1994 08:49:60 GMT"},
                    Malformed{"TrailingSpace", "Sun, 06 Nov 1994 08:49:37 GMT "},
                    Malformed{"SignInNumber", "Sun, 06 Nov 1994 08:-9:37 GMT"}),
    [](const testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
