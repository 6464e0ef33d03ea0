/*
 * Checks that analytics events are buffered in memory and appended to a file as one JSON value per
 * line. Events go in through AnalyticsSDK or straight into AnalyticsLog, and the file is read back
 * after a flush, a pause, a quit, a full buffer or the end of the log. Failing writes are provoked
 * with /dev/full and small tmpfs mounts. They must lose events quietly, count them and leave whole
 * lines behind.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/base/Settings.h"
#include "game/sdk/AnalyticsLog.h"
#include "game/sdk/AnalyticsSDK.h"
#include "game/sdk/ProductStatistics.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A missing file gives an empty list, because getline fails at once on a stream that did not open.
// A truncated line makes parse throw, which fails the calling test.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        lines.push_back(nlohmann::json::parse(text));  // every line is one whole JSON value
    }
    return lines;
}

// Counts only lines of Warning level, so a test can demand exactly one warning however often a
// write failed.
size_t WarningsAbout(const engine::test::LogCapture& log, std::string_view fragment) {
    size_t n = 0;
    for (const auto& line : log.lines()) {
        n +=
            line.level == engine::LogLevel::Warning && line.text.find(fragment) != std::string::npos
                ? 1
                : 0;
    }
    return n;
}

class AnalyticsLogTest : public ::testing::Test {
protected:
    // Must stay declared before file, whose initialiser reads its path.
    test_support::TempDir dir;
    fs::path file = dir.path() / "analytics.jsonl";
};

TEST_F(AnalyticsLogTest, EachEventIsOneJsonLineWithTimeKindAndFields) {
    {
        // The SDK owns the log, so leaving this block destroys both before the file is read.
        AnalyticsSDK sdk(std::make_unique<AnalyticsLog>(file));
        sdk.Init();
        sdk.AddProgressionEvent(EnumProductProgressStatus::FAIL,
                                ProductStatistics::CombineLocationName(7, 1));
        sdk.AddResourcesEvent(EnumProductResourcesFlow::SINK, "gold", 250, "buff", "BUFF1");
        sdk.AddAdEvent(EnumProductAdAction::REWARD_RECEIVED, EnumProductAdType::REWARDED_VIDEO,
                       "developer", "non");
    }  // the log goes: what it buffered is written
    const auto lines = ReadLines(file);
    // Three events are added by hand, and Init contributes the fourth line, the "start" one.
    ASSERT_EQ(lines.size(), 4U);
    for (const auto& line : lines) {
        ASSERT_TRUE(line.contains("time") && line["time"].is_string());
        // 24 characters fit 10 for the date, 1 for the T, 8 for the time, 4 for a three-digit
        // fraction and 1 for the Z.
        EXPECT_EQ(line["time"].get<std::string>().size(), 24U) << line["time"];  // ...T..:..:..
        EXPECT_EQ(line["time"].get<std::string>().back(), 'Z');
    }
    EXPECT_EQ(lines[0]["kind"], "start");
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(lines[0]["fields"], (nlohmann::json{{"build", "0.01.2"}}));
    EXPECT_EQ(lines[1]["kind"], "progression");
    EXPECT_EQ(lines[1]["fields"],
              (nlohmann::json{{"status", "fail"}, {"level", "world_01 - location_007"}}));
    EXPECT_EQ(lines[2]["kind"], "resource");
    // Objects compare by key and numbers by value, so neither the order of the fields nor 250
    // against 250.0 matters.
    EXPECT_EQ(lines[2]["fields"], (nlohmann::json{{"flow", "sink"},
                                                  {"currency", "gold"},
                                                  {"amount", 250.0},
                                                  {"itemType", "buff"},
                                                  {"itemId", "BUFF1"}}));
    EXPECT_EQ(lines[3]["kind"], "ad");
    EXPECT_EQ(lines[3]["fields"], (nlohmann::json{{"action", "reward received"},
                                                  {"type", "rewarded video"},
                                                  {"network", "developer"},
                                                  {"placement", "non"}}));
}

TEST_F(AnalyticsLogTest, LinesWaitInTheBufferUntilPauseQuitOrAFullBuffer) {
    engine::World world;
    world.CreateScene("test");
    AnalyticsLog log(file);
    log.FlushOnPauseAndQuitOf(world);
    log.ProgressionEvent("start", "a");
    // The file is created by the first write, not by the constructor.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(log.bufferedEvents(), 1U);

    world.NotifyPause(false);  // resuming writes nothing
    EXPECT_FALSE(fs::exists(file));
    world.NotifyPause(true);
    EXPECT_EQ(ReadLines(file).size(), 1U);

    log.ProgressionEvent("complete", "a");
    world.Quit();
    // A count of 2 shows that the second write appended to the file instead of replacing it.
    EXPECT_EQ(ReadLines(file).size(), 2U);

    // A buffer smaller than two lines writes at every second event at the latest.
    AnalyticsLog small(file, 120);
    small.ProgressionEvent("start", "b");
    small.ProgressionEvent("start", "c");
    EXPECT_EQ(small.bufferedEvents(), 0U);
    // Two lines from the first log and two from the small one, both appending to the same file.
    EXPECT_EQ(ReadLines(file).size(), 4U);
}

// On Linux every write to /dev/full fails with ENOSPC, so the failure needs no special rights.
TEST_F(AnalyticsLogTest, AFullDiskLosesTheEventsWithOneWarningAndNoException) {
    engine::test::LogCapture captured;
    AnalyticsLog log("/dev/full");
    for (int round = 0; round < 3; ++round) {
        log.ResourceEvent("sink", "gold", 100, "buff", "BUFF1");
        log.ResourceEvent("sink", "gold", 200, "buff", "BUFF2");
        // Flush reports the failure through its result. The events are dropped rather than kept
        // for another try, so the buffer cannot grow while the disk stays full.
        EXPECT_NO_THROW(EXPECT_FALSE(log.Flush()));
    }
    // Three rounds of two events each give 6.
    EXPECT_EQ(log.lostEvents(), 6U);
    EXPECT_EQ(log.bufferedEvents(), 0U);
    // Three flushes failed, yet only the first one warns.
    EXPECT_EQ(WarningsAbout(captured, "/dev/full"), 1U);
    EXPECT_NE(captured.lines().front().text.find("No space left on device"), std::string::npos)
        << captured.lines().front().text;
}

// A real read-only folder: a tmpfs remounted read-only. Mounting needs root and a mount
// namespace that allows it; elsewhere the test is skipped.
TEST_F(AnalyticsLogTest, AReadOnlyFolderLosesEventsUntilItIsWritableAgain) {
    const fs::path folder = dir.path() / "mounted";
    fs::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    }
    // Unmounts on every way out, including the early return of a failed ASSERT. It runs before the
    // fixture deletes the temporary directory, and MNT_DETACH works even if something on the mount
    // is still in use.
    struct Unmount {
        const fs::path& folder;
        ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
    } unmount{folder};
    const fs::path inside = folder / "analytics.jsonl";
    engine::test::LogCapture captured;
    AnalyticsLog log(inside);
    log.ProgressionEvent("start", "kept");
    ASSERT_TRUE(log.Flush());

    // Linux refuses a read-only remount while a file there is open for writing, so this also
    // requires the log to close its file between flushes.
    ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
        << std::strerror(errno);
    log.ProgressionEvent("start", "lost");
    EXPECT_FALSE(log.Flush());
    log.ProgressionEvent("start", "lost too");
    EXPECT_FALSE(log.Flush());
    // Both failed flushes share one warning.
    EXPECT_EQ(WarningsAbout(captured, "Read-only file system"), 1U);

    ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT, "size=64k"), 0)
        << std::strerror(errno);
    log.ProgressionEvent("start", "after");
    EXPECT_TRUE(log.Flush());
    const auto lines = ReadLines(inside);
    // "lost" and "lost too" were dropped when their flushes failed, so they do not turn up once
    // the folder is writable again.
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0]["fields"]["level"], "kept");
    EXPECT_EQ(lines[1]["fields"]["level"], "after");
    EXPECT_EQ(log.lostEvents(), 2U);
}

// A file system that fills up in the middle of a write: the half line is taken back, so every
// line in the file stays whole.
TEST_F(AnalyticsLogTest, AWriteThatRunsOutOfSpaceLeavesNoHalfLine) {
    const fs::path folder = dir.path() / "tiny";
    fs::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    }
    struct Unmount {
        const fs::path& folder;
        ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
    } unmount{folder};
    const fs::path inside = folder / "analytics.jsonl";
    engine::test::LogCapture captured;
    // The buffer of 1,048,576 bytes has to hold all the events below, or the log would write by
    // itself before Flush is called.
    AnalyticsLog log(inside, 1 << 20);
    log.ProgressionEvent("start", "first");
    ASSERT_TRUE(log.Flush());
    // 400 events with 100 characters of text each come to more than 40,000 bytes, well over the
    // 16,384 the mount can hold.
    for (int i = 0; i < 400; ++i) {
        log.ProgressionEvent("start", std::string(100, 'x'));
    }
    EXPECT_FALSE(log.Flush());
    const auto lines = ReadLines(inside);  // throws on a broken line
    // The whole failed batch is gone, including lines that would have fitted; only what an earlier
    // flush wrote remains.
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0]["fields"]["level"], "first");
}

TEST_F(AnalyticsLogTest, TheBuildSettingChoosesTheLogInTheDataDirectory) {
    engine::WorldConfig config;
    config.paths = engine::Paths::InDirectory(dir.path());
    engine::World world(config);
    const std::unique_ptr<IAnalyticsClient> client = AnalyticsSDK::CreateClient();
    auto* log = dynamic_cast<AnalyticsLog*>(client.get());
    // Outside a template both branches are still compiled, so each must stay valid whichever way
    // the setting is.
    if constexpr (Settings::ANALYTICS_LOG_ENABLE) {
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->file(), world.paths().dataDir / "analytics.jsonl");
        log->ProgressionEvent("start", "x");
        // The test never connects the log to the world, so CreateClient must have done that for
        // this pause to write.
        world.NotifyPause(true);
        EXPECT_EQ(ReadLines(log->file()).size(), 1U);
    } else {
        EXPECT_EQ(log, nullptr);
        EXPECT_NE(dynamic_cast<NullAnalyticsClient*>(client.get()), nullptr);
    }
}

}  // namespace
}  // namespace game
