/*
 * Log lines are built by MakeMsg from a time, two counters and the text form of the message. Info
 * and Error send the line to the engine log, the history and their own listener; the Safe forms
 * stop at the engine log, and Debug and Warn write nothing. These places outlive a single test, so
 * the fixture swaps in its own sink, notes how long the history already is, and clears listeners
 * and counters afterwards.
 */
#include "game/util/Log.h"

#include <ctime>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/EngineLog.h"

namespace game {
namespace {

using engine::EngineLog;
using engine::LogLevel;

// Routes the engine log into a list for the test and clears the listeners afterwards.
class LogTest : public ::testing::Test {
protected:
    // SetSink hands back the previous sink, which is kept for TearDown. The new one captures this
    // fixture and must not outlive it.
    void SetUp() override {
        _previous = EngineLog::SetSink([this](LogLevel level, std::string_view text) {
            written.emplace_back(level, std::string(text));
        });
        // The history keeps lines from earlier tests, so only what follows this length belongs to
        // the current one.
        historyBefore = Log::GetHistory().size();
    }
    void TearDown() override {
        EngineLog::SetSink(std::move(_previous));
        // Listeners set in a test capture its local variables by reference, so they have to go
        // before the next test logs.
        Log::on_info = nullptr;
        Log::on_error = nullptr;
        Log::frame_count = 0;
        Log::tick_count = 0;
    }
    std::string NewHistory() const { return Log::GetHistory().substr(historyBefore); }

    std::vector<std::pair<LogLevel, std::string>> written;
    size_t historyBefore = 0;

private:
    EngineLog::Sink _previous;
};

std::chrono::system_clock::time_point LocalTime(int hour, int minute, int second, int millis) {
    std::tm local{};
    // tm counts years from 1900 and months from 0. A daylight flag of -1 lets mktime decide, and
    // because mktime reads local time, the expected hours do not depend on the machine's time
    // zone.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 5;
    local.tm_mday = 14;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) +
           std::chrono::milliseconds(millis);
}

TEST_F(LogTest, LineHasTimeWithoutLeadingZerosCountersAndLineBreak) {
    struct Case {
        int h, m, s, ms;
        const char* expected;
    };
    // Milliseconds are a plain count after the dot, not a decimal fraction: 7 prints as .7 and 100
    // as .100.
    const Case cases[] = {
        {9, 5, 3, 7, "9:5:3.7 0(0) Loading configs done\n"},
        {0, 0, 0, 0, "0:0:0.0 0(0) Loading configs done\n"},
        {23, 59, 59, 999, "23:59:59.999 0(0) Loading configs done\n"},
        {12, 10, 40, 100, "12:10:40.100 0(0) Loading configs done\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Log::MakeMsg("Loading configs done", LocalTime(c.h, c.m, c.s, c.ms)), c.expected);
    }
}

TEST_F(LogTest, LinePrintsBothCounters) {
    Log::frame_count = 12;
    Log::tick_count = 345;
    EXPECT_EQ(Log::MakeMsg("x", LocalTime(1, 2, 3, 4)), "1:2:3.4 12(345) x\n");
}

TEST_F(LogTest, MessagesOfAnyTypeUseTheirTextForm) {
    const auto at = LocalTime(1, 2, 3, 4);
    EXPECT_EQ(Log::MakeMsg(42, at), "1:2:3.4 0(0) 42\n");
    EXPECT_EQ(Log::MakeMsg(true, at), "1:2:3.4 0(0) True\n");
    EXPECT_EQ(Log::MakeMsg(0.5F, at), "1:2:3.4 0(0) 0.5\n");
    EXPECT_EQ(Log::MakeMsg(std::runtime_error("disk gone"), at), "1:2:3.4 0(0) disk gone\n");
    EXPECT_EQ(Log::MakeMsg(std::string("text"), at), "1:2:3.4 0(0) text\n");
    // A null text pointer counts as empty text, leaving the space after the counters.
    const char* missing = nullptr;
    EXPECT_EQ(Log::MakeMsg(missing, at), "1:2:3.4 0(0) \n");
}

TEST_F(LogTest, InfoOfNothingEndsInCountersAndLineBreak) {
    Log::Info(nullptr);
    ASSERT_EQ(written.size(), 1U);
    // The line carries the current time, so only its end can be compared.
    const std::string& line = written[0].second;
    EXPECT_TRUE(line.ends_with("0(0) \n")) << line;
    EXPECT_EQ(NewHistory(), line);
}

TEST_F(LogTest, InfoAndErrorWriteTheirLevelKeepHistoryAndCallTheirListener) {
    std::vector<std::string> infos;
    std::vector<std::string> errors;
    Log::on_info = [&](const std::string& line) { infos.push_back(line); };
    Log::on_error = [&](const std::string& line) { errors.push_back(line); };

    Log::Info("first");
    Log::Error("second");
    Log::Info("third");

    ASSERT_EQ(written.size(), 3U);
    EXPECT_EQ(written[0].first, LogLevel::Info);
    EXPECT_EQ(written[1].first, LogLevel::Error);
    EXPECT_EQ(written[2].first, LogLevel::Info);
    EXPECT_TRUE(written[1].second.ends_with(" second\n"));
    // History and listeners must receive the very line the engine log got, time included, so the
    // comparison uses the written text instead of building it again.
    EXPECT_EQ(NewHistory(), written[0].second + written[1].second + written[2].second);
    EXPECT_EQ(infos, (std::vector<std::string>{written[0].second, written[2].second}));
    EXPECT_EQ(errors, (std::vector<std::string>{written[1].second}));
}

TEST_F(LogTest, SafeFormsWriteToTheEngineLogOnly) {
    int calls = 0;
    Log::on_info = [&](const std::string&) { ++calls; };
    Log::on_error = [&](const std::string&) { ++calls; };

    Log::InfoSafe("quiet info");
    Log::ErrorSafe("quiet error");

    ASSERT_EQ(written.size(), 2U);
    EXPECT_EQ(written[0].first, LogLevel::Info);
    EXPECT_TRUE(written[0].second.ends_with(" quiet info\n"));
    EXPECT_EQ(written[1].first, LogLevel::Error);
    EXPECT_TRUE(written[1].second.ends_with(" quiet error\n"));
    EXPECT_EQ(NewHistory(), "");
    EXPECT_EQ(calls, 0);
}

TEST_F(LogTest, DebugAndWarnWriteNothing) {
    int calls = 0;
    Log::on_info = [&](const std::string&) { ++calls; };
    Log::on_error = [&](const std::string&) { ++calls; };

    Log::Debug("d");
    Log::DebugSafe("d");
    Log::Warn("w");
    Log::WarnSafe("w");

    EXPECT_TRUE(written.empty());
    EXPECT_EQ(NewHistory(), "");
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace game
