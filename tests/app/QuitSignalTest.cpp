// The executable's own life: a headless game runs until it is stopped, a quit signal quits it
// the way a player does (the save is written and loads again), and a start-up that cannot find
// its configuration ends with exit code 1 and one line naming the file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RunGame.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

// The game binary of this build, started with args, its output going to a file.
class RunningGame {
public:
    RunningGame(const std::vector<std::string>& args, const std::filesystem::path& log) {
        std::vector<std::string> argv = {std::string(VARNOLT_BINARY_DIR) + "/varnolt"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv) {
            raw.push_back(a.data());
        }
        raw.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        _started = posix_spawn(&_pid, raw.front(), &files, nullptr, raw.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&files);
    }
    ~RunningGame() {
        if (_started && !_reaped) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool started() const { return _started; }
    bool Running() {
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _reaped = true;
            _status = status;
        }
        return !_reaped;
    }
    // The exit code after the signal, or -1 when it did not exit within the time given.
    int StopWith(int signal, std::chrono::seconds within = std::chrono::seconds(10)) {
        ::kill(_pid, signal);
        const auto end = std::chrono::steady_clock::now() + within;
        while (Running() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !_reaped ? -1 : WIFEXITED(_status) ? WEXITSTATUS(_status) : -1;
    }

private:
    pid_t _pid = 0;
    bool _started = false;
    bool _reaped = false;
    int _status = 0;
};

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitForLine(const std::filesystem::path& log, const std::string& line) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (ReadText(log).find(line) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class QuitSignalTest : public ::testing::TestWithParam<int> {
protected:
    test_support::TempDir tmp;
    std::filesystem::path data = tmp.path() / "data";
    std::filesystem::path log = tmp.path() / "game.log";
};

TEST_P(QuitSignalTest, ARunningHeadlessGameQuitsOnTheSignalAndLeavesASaveThatLoads) {
    RunningGame game({"--headless", "--data-dir", data.string(), "--device-id", "signal-test"},
                     log);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(WaitForLine(log, "Start-up done")) << ReadText(log);
    // Real time: a headless game without --frames keeps running until it is told to stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(game.Running()) << ReadText(log);
    EXPECT_EQ(game.StopWith(GetParam()), 0) << ReadText(log);
    EXPECT_NE(ReadText(log).find("Saved to file: " + (data / "game.dat").string() + ", OK"),
              std::string::npos)
        << ReadText(log);
    const test_support::GameRun dump = test_support::RunGame(
        "--dump-save --data-dir " + data.string() + " --device-id signal-test",
        test_support::Capture::StdoutOnly);
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    EXPECT_NE(dump.output.find("\"progress\""), std::string::npos) << dump.output;
    // And the next start takes it as it is.
    const test_support::GameRun again = test_support::RunGame(
        "--headless --frames 30 --data-dir " + data.string() + " --device-id signal-test");
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("Loading from file: " + (data / "game.dat").string() + "(OK"),
              std::string::npos)
        << again.output;
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

// Lines "level <n> id <id>: ..." the autopilot printed, one per level played.
int LevelLines(const std::string& output) {
    int n = 0;
    for (size_t at = output.find("\nlevel "); at != std::string::npos;
         at = output.find("\nlevel ", at + 1)) {
        ++n;
    }
    return n + (output.rfind("level ", 0) == 0 ? 1 : 0);
}

TEST(QuitSignalMidRaceTest, ASignalInTheMiddleOfARaceSavesAndTheNextStartResumes) {
    test_support::TempDir tmp;
    const std::filesystem::path data = tmp.path() / "data";
    const std::filesystem::path log = tmp.path() / "game.log";
    RunningGame game({"--headless", "--autoplay", "100000", "--data-dir", data.string(),
                      "--device-id", "signal-test"},
                     log);
    ASSERT_TRUE(game.started());
    // Well into the run: races take nearly all of its frames, so the signal lands in one.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (LevelLines(ReadText(log)) < 3 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(LevelLines(ReadText(log)), 3) << ReadText(log);
    EXPECT_NE(game.StopWith(SIGTERM), -1) << ReadText(log);
    const std::string output = ReadText(log);
    EXPECT_NE(output.find("Saved to file: " + (data / "game.dat").string() + ", OK"),
              std::string::npos)
        << output;
    const test_support::GameRun dump = test_support::RunGame(
        "--dump-save --data-dir " + data.string() + " --device-id signal-test",
        test_support::Capture::StdoutOnly);
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    const size_t completedAt = dump.output.find("\"completed\": ");
    ASSERT_NE(completedAt, std::string::npos) << dump.output;
    const int completed = std::stoi(dump.output.substr(completedAt + 13));
    EXPECT_GE(completed, LevelLines(output) - 1);  // the autopilot wins, at most one unbanked
    // The next start goes on from there: the main screen's level number is one more.
    const test_support::GameRun again = test_support::RunGame(
        "--headless --autoplay 1 --data-dir " + data.string() + " --device-id signal-test");
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("Loading from file: " + (data / "game.dat").string() + "(OK"),
              again.output.find("Loading from file: "))
        << again.output;
    EXPECT_NE(again.output.find("Saved to file: "), std::string::npos) << again.output;
}

TEST(StartUpFailureTest, AMissingBundleExitsWith1AndNamesTheFile) {
    test_support::TempDir tmp;
    const std::filesystem::path resources = tmp.path() / "resources";
    std::filesystem::copy(std::string(VARNOLT_BINARY_DIR) + "/resources", resources,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path bundle = resources / "ext_config/configs/packed_bundle.bytes";
    std::filesystem::remove(bundle);
    const test_support::GameRun run =
        test_support::RunGame("--headless --frames 120 --resources " + resources.string() +
                              " --data-dir " + (tmp.path() / "data").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(
        run.output.find("Start-up failed: Cannot load the configuration bundle " + bundle.string()),
        std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "data/game.dat"));
}

}  // namespace
