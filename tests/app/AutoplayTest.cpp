// The autopilot plays whole games through the screens of the real binary: the tutorial, the
// default order and on into generated sequences; with a lower skill it loses, restarts and
// skips too. Every run gets its own data directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunGame.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrustedTimeServer.h"

namespace {

using test_support::GameRun;
using test_support::RunGame;

// The output of one autoplay run sorted by kind of line, with the level lines kept in the order
// they were printed.
struct Played {
    std::vector<std::string> levels;  // the per-level lines
    std::string summary;
    std::vector<std::string> errors;  // "error:" lines and the log's [error] lines
};

// The first matching kind wins and lines of no kind are dropped. A level line is therefore not
// searched for "[error]", and a later summary line would replace an earlier one.
Played Parse(const std::string& output) {
    Played played;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 can match at the start of the line alone, which makes it a prefix
        // test.
        if (line.rfind("level ", 0) == 0) {
            played.levels.push_back(line);
        } else if (line.rfind("autoplay: ", 0) == 0) {
            played.summary = line;
        } else if (line.rfind("error:", 0) == 0 || line.find("[error]") != std::string::npos) {
            played.errors.push_back(line);
        }
    }
    return played;
}

// Takes the template id, not the running number: "level 13 id 4: WIN" gives 4. Lines of another
// form are skipped, so callers compare the result's size with the number of levels.
std::vector<unsigned> LevelIds(const Played& played) {
    static const std::regex id(R"(^level \d+ id (\d+): )");
    std::vector<unsigned> ids;
    for (const std::string& line : played.levels) {
        std::smatch m;
        if (std::regex_search(line, m, id)) {
            ids.push_back(static_cast<unsigned>(std::stoul(m[1])));
        }
    }
    return ids;
}

// A file that cannot be opened yields an empty string, not an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Moves on by one character, so overlapping matches count too: "aa" occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The coins a level template's spawners drop on the track: each drops the shipped loot
// record's count of one-coin pick-ups.
unsigned TrackCoins(unsigned templateId) {
    const std::filesystem::path source(VARNOLT_SOURCE_DIR);
    // [^}]* cannot cross a closing brace, which keeps the count from being taken from a later
    // record.
    static const std::regex count(R"("strid": "@loot/poor_spawn_coins",[^}]*"count": (\d+))");
    std::smatch m;
    const std::string loot = ReadText(source / "data/loot.json");
    EXPECT_TRUE(std::regex_search(loot, m, count)) << "no loot record";
    // The EXPECT above does not stop the function, and stoul would throw on an empty group, so a
    // missing record counts as 0.
    const unsigned perSpawner = m.empty() ? 0U : static_cast<unsigned>(std::stoul(m[1]));
    const std::string level =
        ReadText(source / "resources/Levels" / ("Level" + std::to_string(templateId) + ".json"));
    // With a count of 2 and three spawners in the level file, the result is 6.
    return perSpawner * static_cast<unsigned>(Occurrences(level, R"("type": "LootSpawner")"));
}

// Each won level that was not multiplied banks fifteen on top of its track's coins.
size_t PlainWinsPaidInFull(const Played& played) {
    // The comma right after WIN leaves out "WIN (multiplied)" lines, whose payout follows another
    // rule.
    static const std::regex win(R"(^level \d+ id (\d+): WIN, .*coins \+(\d+)$)");
    size_t n = 0;
    for (const std::string& line : played.levels) {
        std::smatch m;
        if (std::regex_search(line, m, win)) {
            const auto id = static_cast<unsigned>(std::stoul(m[1]));
            EXPECT_EQ(std::stoul(m[2]), 15U + TrackCoins(id)) << line;
            // A wrong payout is reported above and also left out of the count, so the caller's
            // total falls short.
            n += std::stoul(m[2]) == 15U + TrackCoins(id) ? 1 : 0;
        }
    }
    return n;
}

// What a run played, without the wall-clock times that differ from run to run.
std::string WithoutWallTimes(const std::vector<std::string>& lines) {
    // Turns "1.25 s wall" into "? s wall" and leaves other times in the line to be compared.
    static const std::regex wall(R"([0-9.]+ s wall)");
    std::string out;
    for (const std::string& line : lines) {
        out += std::regex_replace(line, wall, "? s wall") + "\n";
    }
    return out;
}

// Counts lines that contain part, so a line holding it twice still adds 1.
size_t Count(const Played& played, const std::string& part) {
    size_t n = 0;
    for (const std::string& line : played.levels) {
        n += line.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

class AutoplayTest : public ::testing::Test {
protected:
    // Calls within one test share the data directory, so a second run finds what the first one
    // saved unless the test removes it.
    GameRun Autoplay(const std::string& args) {
        return RunGame("--headless --data-dir " + (tmp.path() / "data").string() + " " +
                       time.Option() + " " + args);
    }
    test_support::TempDir tmp;
    test_support::TrustedTimeServer time;
};

TEST_F(AutoplayTest, TwentyLevelsRunThroughTheDefaultOrderIntoGeneratedSequences) {
    const GameRun run = Autoplay("--autoplay 20");
    const Played played = Parse(run.output);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(played.errors.empty()) << run.output;
    ASSERT_EQ(played.levels.size(), 20U) << run.output;
    EXPECT_NE(played.summary.find("autoplay: 20 levels, 20 won"), std::string::npos)
        << played.summary;
    const std::vector<unsigned> ids = LevelIds(played);
    ASSERT_EQ(ids.size(), 20U);
    // The tutorial and the default order first, one after the other, then generated ones.
    for (unsigned i = 0; i < 12; ++i) {
        EXPECT_EQ(ids[i], i + 1) << played.levels[i];
    }
    // A plain win paid in full and a multiplied win are counted apart, so reaching 20 means that
    // no level was lost or underpaid.
    EXPECT_EQ(PlainWinsPaidInFull(played) + Count(played, "(multiplied)"), 20U) << run.output;
    // The game quits as a player leaves it: the save holds the banked coins.
    EXPECT_NE(run.output.find("Saved to file"), std::string::npos) << run.output;
}

TEST_F(AutoplayTest, AWeakerPlayerWinsLosesRestartsAndSkipsWithoutAnError) {
    const GameRun run = Autoplay("--autoplay 200 --autoplay-skill 0.6");
    const Played played = Parse(run.output);
    EXPECT_EQ(run.exitCode, 0) << played.summary;
    // front() is evaluated when the expectation fails, and then the list has at least one entry.
    EXPECT_TRUE(played.errors.empty()) << played.errors.front();
    // The counts below say little about a run that stopped early, so the test ends here in that
    // case.
    ASSERT_EQ(played.levels.size(), 200U) << played.summary;
    EXPECT_GT(Count(played, ": WIN"), 0U) << played.summary;
    EXPECT_GT(Count(played, "LOSE (restarted)"), 0U) << played.summary;
    EXPECT_GT(Count(played, "LOSE (skipped)"), 0U) << played.summary;
    EXPECT_GT(Count(played, "WIN (multiplied)"), 0U) << played.summary;
    // A lost level banks nothing.
    for (const std::string& line : played.levels) {
        if (line.find("LOSE") != std::string::npos) {
            EXPECT_NE(line.find("coins +0"), std::string::npos) << line;
        }
    }
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameGame) {
    const Played first = Parse(Autoplay("--autoplay 25 --autoplay-skill 0.7 --seed 7").output);
    // Without this the second run would start from the first one's save and play on from there.
    std::filesystem::remove_all(tmp.path() / "data");
    const Played second = Parse(Autoplay("--autoplay 25 --autoplay-skill 0.7 --seed 7").output);
    // Two runs that printed no levels would compare equal, so the length is checked first.
    ASSERT_EQ(first.levels.size(), 25U);
    EXPECT_EQ(WithoutWallTimes(first.levels), WithoutWallTimes(second.levels));
}

TEST(AutoplayCommandLine, BadValuesAreUsageErrors) {
    struct Case {
        const char* args;
        const char* says;
    };
    // The last case pairs two options that are valid alone; the skill cases cover a missing
    // --autoplay, a number above 1 and a word.
    const Case cases[] = {
        {"--autoplay 0", "--autoplay must be"},
        {"--autoplay many", "--autoplay must be"},
        {"--autoplay-skill 0.5", "--autoplay-skill goes with --autoplay"},
        {"--autoplay 3 --autoplay-skill 1.5", "--autoplay-skill must be a number from 0 to 1"},
        {"--autoplay 3 --autoplay-skill high", "--autoplay-skill must be a number from 0 to 1"},
        {"--autoplay 3 --race 1", "cannot go together"},
    };
    for (const Case& c : cases) {
        const GameRun run = RunGame(std::string("--headless ") + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << ": " << run.output;
        // A fragment of the message is enough here; the exit code already marks it as a usage
        // error.
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
    }
}

}  // namespace
