// The engine log's sink and level filter.

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

namespace engine::test {
namespace {

// LogCapture swaps itself in as the sink before the first line is written, so the three lines
// arrive in call order: Info at 0, Warning at 1, Error at 2.
TEST(EngineLogTest, SinkReceivesEachLineWithItsLevel) {
    LogCapture log;
    EngineLog::Info("starting");
    EngineLog::Warning("slow frame");
    EngineLog::Error("lost save");
    ASSERT_EQ(log.lines().size(), 3U);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, "starting");
    EXPECT_EQ(log.lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[2].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[2].text, "lost save");
}

TEST(EngineLogTest, MinimumLevelDropsQuieterLines) {
    LogCapture log;
    EngineLog::SetMinimumLevel(LogLevel::Warning);
    EngineLog::Info("dropped");
    EngineLog::Warning("kept");
    // LogCapture puts back only the sink, not the level. Without this call, Info lines would stay
    // dropped for tests that run later in the same process.
    EngineLog::SetMinimumLevel(LogLevel::Info);
    EngineLog::Info("kept again");
    ASSERT_EQ(log.lines().size(), 2U);
    EXPECT_EQ(log.lines()[0].text, "kept");
    EXPECT_EQ(log.lines()[1].text, "kept again");
}

TEST(EngineLogTest, SetSinkHandsBackThePreviousOneAndNests) {
    LogCapture outer;
    {
        // While it lives, inner holds outer's sink as its previous one, and its destructor puts
        // that back at the end of the block. So outer gets the second error only.
        LogCapture inner;
        EngineLog::Error("inner only");
        EXPECT_TRUE(inner.Contains(LogLevel::Error, "inner only"));
    }
    EngineLog::Error("outer again");
    ASSERT_EQ(outer.lines().size(), 1U);
    EXPECT_EQ(outer.lines()[0].text, "outer again");
}

TEST(EngineLogTest, SinkMayWriteToTheLogItself) {
    LogCapture log;
    EngineLog::Sink capture = EngineLog::SetSink(nullptr);
    // A forwarding sink that reports through the log again (as a crash reporter might).
    EngineLog::SetSink([&capture](LogLevel level, std::string_view text) {
        capture(level, text);
        // The echo is itself an Info line and comes back through this sink, so only errors may be
        // echoed; without this test each echo would cause another without end.
        if (level == LogLevel::Error) {
            EngineLog::Info("echo: " + std::string(text));
        }
    });
    EngineLog::Error("boom");
    // The forwarding sink refers to the local variable, so it has to leave the log before that
    // variable is destroyed.
    EngineLog::SetSink(std::move(capture));
    ASSERT_EQ(log.lines().size(), 2U);
    EXPECT_EQ(log.lines()[0].text, "boom");
    EXPECT_EQ(log.lines()[1].text, "echo: boom");
}

}  // namespace
}  // namespace engine::test
