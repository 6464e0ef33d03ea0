#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "game/persist/Persister.h"
#include "tests/game/persist/PersistTestSupport.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

// State number i, large enough that a save spends real time writing.
DataSave Numbered(uint32_t i) {
    DataGame g = test::TypicalState(i);
    g.extId = "state-" + std::to_string(i);
    for (uint32_t k = 0; k < 4000; ++k) {
        g.progress.sequence.push_back(i * 7919U + k);
    }
    return test::SaveOf(g, g);
}

uint32_t NumberOf(const DataSave& save) {
    return static_cast<uint32_t>(std::stoul(save.local.extId.substr(6)));
}

// A child saves states first, first + 1, ... without pause until it is killed with SIGKILL at a
// random moment, many times over. After every kill the save file must load and hold exactly one
// of the states written, never one older than the state found after the previous kill.
TEST(CrashSafetyTest, KillDuringSavesAlwaysLeavesTheOldOrTheNewState) {
    test::TempDir dir;
    const std::string file = dir.File("game.dat");
    engine::test::LogCapture quiet;  // the child's log lines stay out of the test output
    ASSERT_TRUE(Persister::SaveToFile(Numbered(0), file, "secret").IsOk());

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    uint32_t last = 0;
    int interrupted = 0;
    for (int round = 0; round < 50; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (uint32_t i = last + 1;; ++i) {
                Persister::SaveToFile(Numbered(i), file, "secret");
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        // A killed save leaves its temporary behind; that is the moment this test is about.
        const auto temporaries = test::FilesStartingWith(dir.path(), "game.dat.~");
        interrupted += temporaries.empty() ? 0 : 1;
        for (const std::string& name : temporaries) {
            std::filesystem::remove(dir.path() / name);
        }

        DataSave loaded;
        const PersistError r = Persister::LoadFromFile(loaded, file, "secret");
        ASSERT_TRUE(r.IsOk()) << "round " << round << ": " << r.ToString();
        const uint32_t n = NumberOf(loaded);
        ASSERT_GE(n, last) << "round " << round;
        ASSERT_EQ(loaded, Numbered(n)) << "round " << round;
        last = n;
    }
    EXPECT_GT(interrupted, 0) << "no kill landed inside a save";
    RecordProperty("interrupted_saves", interrupted);
    RecordProperty("states_written", static_cast<int>(last));
}

}  // namespace
}  // namespace game
