/*
 * Covers placeholder formatting, the condition checks that use it, the error status and the id
 * counter. A check that holds does nothing, not even format its text; one that fails raises a
 * CheckError whose text is filled in only when values are passed. MessageOf turns that exception
 * back into text so the tests can compare it.
 */
#include "game/util/Error.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/util/AutoIncrementIdFactory.h"
#include "game/util/ErrorStatus.h"
#include "game/util/Format.h"

namespace game {
namespace {

TEST(FormatTest, FillsPlaceholdersByPosition) {
    struct Case {
        const char* format;
        std::vector<std::string> values;
        const char* expected;
    };
    // D sets a minimum number of digits: 1 becomes 01, 1234 stays whole, and the sign of -5 is not
    // counted, giving -005. Doubled braces stand for one literal brace, and values without a
    // placeholder are ignored.
    const Case cases[] = {
        {"Invalid config: {0}", {"@game_levels"}, "Invalid config: @game_levels"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {"x"}, "xx"},
        {"no placeholders", {}, "no placeholders"},
        {"{{literal}} {0}", {"v"}, "{literal} v"},
        {"world_{0:D2} - location_{1:D3}", {"1", "7"}, "world_01 - location_007"},
        {"{0:D2}", {"1234"}, "1234"},
        {"{0:D3}", {"-5"}, "-005"},
        {"", {"unused"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatList(c.format, c.values), c.expected) << c.format;
    }
}

TEST(FormatTest, BadFormatsRaiseInvalidArgument) {
    const std::vector<std::string> one{"7"};
    // With a single value, {1} points past the list; the other texts are malformed or ask for a
    // form other than D.
    for (const char* bad : {"{1}", "{", "}", "{x}", "{}", "{0:X4}", "{-1}"}) {
        EXPECT_THROW(FormatList(bad, one), std::invalid_argument) << bad;
    }
    EXPECT_THROW(Format("{0:D2}", "seven"), std::invalid_argument);
}

TEST(FormatTest, ValuesOfAnyPrintableType) {
    enum class Kind { A = 3 };
    EXPECT_EQ(Format("{0} {1} {2} {3} {4}", 42U, -1.25, false, Kind::A, 'c'), "42 -1.25 False 3 c");
}

TEST(ErrorTest, TrueConditionsDoNothing) {
    EXPECT_NO_THROW(Error::Assert(true));
    EXPECT_NO_THROW(Error::Assert(true, "unused"));
    EXPECT_NO_THROW(Error::Assert(true, "{5}", 1));  // not even formatted
    EXPECT_NO_THROW(Error::Verify(true));
    EXPECT_NO_THROW(Error::Verify(true, "unused"));
    EXPECT_NO_THROW(Error::Verify(true, "{5}", 1));
}

// A plain function pointer takes only lambdas without captures. When nothing is raised, the
// failure is recorded and an empty text returned; an exception of another type passes through to
// the test.
std::string MessageOf(void (*check)()) {
    try {
        check();
    } catch (const CheckError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no CheckError raised";
    return {};
}

TEST(ErrorTest, FalseConditionsRaiseWithTheirMessage) {
    EXPECT_EQ(MessageOf([] { Error::Assert(false); }), Error::kDefaultMessage);
    EXPECT_EQ(MessageOf([] { Error::Verify(false); }), Error::kDefaultMessage);
    EXPECT_EQ(MessageOf([] { Error::Assert(false, "plain {0} text"); }), "plain {0} text");
    EXPECT_EQ(MessageOf([] { Error::Verify(false, "plain {0} text"); }), "plain {0} text");
    EXPECT_EQ(MessageOf([] { Error::Assert(false, "Invalid config: {0}", 17U); }),
              "Invalid config: 17");
    EXPECT_EQ(MessageOf([] { Error::Verify(false, "{0} of {1}", "level", 3); }), "level of 3");
}

TEST(ErrorStatusTest, OkOnlyWithoutCodeAndMessage) {
    ErrorStatus status;
    EXPECT_TRUE(status.IsOk());
    status.error = 2;
    EXPECT_FALSE(status.IsOk());
    status.error = 0;
    status.msg = "something";
    EXPECT_FALSE(status.IsOk());
    // Both fields are set again so that Reset has to clear both.
    status.error = 5;
    status.Reset();
    EXPECT_TRUE(status.IsOk());
    EXPECT_EQ(status.msg, "");
}

TEST(AutoIncrementIdFactoryTest, CountsFromOneAndSkipsRecognisedIds) {
    AutoIncrementIdFactory ids;
    // PeekId gives the last id handed out or recognised, and 0 before there is one.
    EXPECT_EQ(ids.PeekId(), 0U);
    EXPECT_EQ(ids.NextId(), 1U);
    EXPECT_EQ(ids.PeekId(), 1U);
    ids.Recognize(10);
    EXPECT_EQ(ids.NextId(), 11U);
    ids.Recognize(4);  // lower ids change nothing
    EXPECT_EQ(ids.NextId(), 12U);
    ids.Reset();
    EXPECT_EQ(ids.NextId(), 1U);
}

TEST(AutoIncrementIdFactoryTest, RefusesToWrapRound) {
    AutoIncrementIdFactory ids;
    ids.Recognize(std::numeric_limits<uint32_t>::max());
    EXPECT_THROW(ids.NextId(), std::overflow_error);
    // The refused call leaves the counter at its maximum.
    EXPECT_EQ(ids.PeekId(), std::numeric_limits<uint32_t>::max());
}

}  // namespace
}  // namespace game
