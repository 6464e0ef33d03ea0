/*
 * Checks how date-times are written to and read from text. Writing uses a month-first pattern with
 * padded fields, and reading takes that pattern or the ISO form with T and Z. The other forms
 * tried here throw an error that quotes the text.
 */
#include "game/economy/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/game/economy/TimeRewardTestSupport.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using test::At;

TEST(DateTimeTest, WritesTheInvariantGeneralPatternToTheSecond) {
    // The fraction is cut, not rounded: 9.999 seconds are written as 09.
    EXPECT_EQ(FormatInvariantDateTime(At(1, 7, 8, 9) + 999ms), "06/01/2026 07:08:09");
    EXPECT_EQ(ParseInvariantDateTime("06/01/2026 07:08:09"), At(1, 7, 8, 9));
    EXPECT_EQ(ParseInvariantDateTime("2026-06-01T07:08:09Z"), At(1, 7, 8, 9));
    const DateTime leap = std::chrono::sys_days{std::chrono::year{2028} / 2 / 29} + 23h;
    EXPECT_EQ(ParseInvariantDateTime(FormatInvariantDateTime(leap)), leap);
}

TEST(DateTimeTest, AnythingElseIsAFormatError) {
    // The near misses cover an empty text, missing padding, a day that February lacks, hour 24,
    // trailing text, wrong separators, and the ISO form without its T and Z.
    for (const char* text : {"", "6/1/2026 07:08:09", "06/01/2026 7:08:09", "02/30/2026 00:00:00",
                             "06/01/2026 24:00:00", "06/01/2026 07:08:09 PM", "06-01-2026 07:08:09",
                             "2026-06-01 07:08:09"}) {
        try {
            ParseInvariantDateTime(text);
            ADD_FAILURE() << text;
        } catch (const TimeFormatError& e) {
            EXPECT_EQ(e.what(),
                      "String '" + std::string(text) + "' was not recognized as a valid DateTime.");
        }
    }
}

}  // namespace
}  // namespace game
