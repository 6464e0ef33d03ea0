#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/RunGame.h"
#include "tests/support/TempDir.h"

namespace {

using test_support::GameRun;
using test_support::RunGame;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir / "data"); }

    // A copy of the shipped resources with one text replaced in one file.
    std::filesystem::path BrokenResources(const std::string& file, const std::string& from,
                                          const std::string& to) {
        const auto copy = dir / "resources";
        std::filesystem::copy(std::string(VARNOLT_BINARY_DIR) + "/resources", copy,
                              std::filesystem::copy_options::recursive);
        std::ifstream in(copy / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from << " not in " << file;
        s.replace(at, from.size(), to);
        std::ofstream(copy / file, std::ios::trunc) << s;
        return copy;
    }

    test_support::TempDir tmp;
    std::filesystem::path dir = tmp.path();
};

TEST_F(AppTest, HeadlessRunLoadsBothScenesAndExitsCleanly) {
    const GameRun run = RunGame("--headless --frames 600 --data-dir " + (dir / "data").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Scene loading loaded"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Scene game loaded"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

TEST_F(AppTest, MisspeltFieldStopsTheGameNamingFileObjectAndField) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* object;
        const char* field;
    };
    const Case cases[] = {
        {"Scenes/loading.json", "\"_view\"", "\"_veiw\"", "object 'Loader'", "field '_veiw'"},
        {"Scenes/game.json", "\"name\": \"LevelHolder\"",
         "\"name\": \"LevelHolder\", \"components\": [{\"type\": \"LoaderView\", \"amount\": 1}]",
         "object 'LevelHolder'", "field 'amount'"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir / "resources");
        const auto resources = BrokenResources(c.file, c.from, c.to);
        const GameRun run = RunGame("--headless --frames 600 --data-dir " +
                                    (dir / "data").string() + " --resources " + resources.string());
        EXPECT_NE(run.exitCode, 0) << c.file << ": " << run.output;
        for (const char* part : {c.file, c.object, c.field}) {
            EXPECT_NE(run.output.find(part), std::string::npos) << part << " in " << run.output;
        }
    }
}

TEST_F(AppTest, CommandLine) {
    const GameRun version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "varnolt 0.01.2\n");
    const GameRun help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--headless", "--frames", "--data-dir", "--resources", "--device-id", "--seed"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    EXPECT_NE(RunGame("--frames 0 --headless").exitCode, 0);
    EXPECT_NE(RunGame("--no-such-option").exitCode, 0);
}

}  // namespace

namespace {

TEST(AppRaceTest, HeadlessRaceReportsOneLineWithAWinner) {
    const GameRun race = RunGame("--headless --race 3");
    EXPECT_EQ(race.exitCode, 0) << race.output;
    EXPECT_NE(race.output.find("level 3: player "), std::string::npos) << race.output;
    EXPECT_NE(race.output.find("winner player"), std::string::npos) << race.output;

    const GameRun running = RunGame("--headless --race 3 --no-switch");
    EXPECT_EQ(running.exitCode, 0) << running.output;
    EXPECT_NE(running.output.find("player dnf"), std::string::npos) << running.output;

    const GameRun missing = RunGame("--headless --race 99");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("Levels/Level99"), std::string::npos) << missing.output;
    EXPECT_NE(RunGame("--no-switch").exitCode, 0);  // only together with --race
}

}  // namespace
