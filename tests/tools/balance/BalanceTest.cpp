// The balance: each level's reaction window by bisection on the headless race, the checks of
// the difficulty curve, and the shipped catalogue kept within that curve.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/GameRace.h"
#include "game/core/GameWorld.h"
#include "tests/support/TempDir.h"
#include "tools/balance/Balance.h"

namespace {

using balance::LevelBalance;
using balance::PlotSection;

std::filesystem::path Source() {
    return VARNOLT_SOURCE_DIR;
}

// A file that cannot be opened gives no input, and parse then throws, which fails the test that
// asked for it.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\n";
    }
    return out;
}

// The world reads its levels from the given folder, so a test can put its own courses in place of
// the shipped ones.
std::unique_ptr<game::GameWorld> WorldOver(const std::filesystem::path& resources) {
    game::GameWorldOptions options;
    options.resourcesDir = resources;
    return std::make_unique<game::GameWorld>(std::move(options));
}

// The shipped catalogue, tutorial, default order and the sequences a few seeds generate, all
// within the curve; a failure prints the table.
TEST(BalanceTest, TheShippedCatalogueKeepsToTheDifficultyCurve) {
    const balance::Catalogue catalogue =
        balance::ReadCatalogue(ReadJson(Source() / "data/game_levels.json"));
    std::vector<PlotSection> generated;
    // Fixed seeds make a failure repeatable. Each asks for three sequences, and all three carry
    // the seed's name, so a problem found in one points to the seed to run again.
    for (const uint32_t seed : {1U, 7U, 42U, 2024U}) {
        for (const auto& sequence : balance::GeneratedSequences(catalogue, seed, 3)) {
            generated.push_back({"seed " + std::to_string(seed), sequence});
        }
    }
    // GeneratedSequences returns nothing for a catalogue without patterns, and the curve check
    // would then pass without having seen a generated order.
    ASSERT_FALSE(generated.empty());
    const auto world = WorldOver(Source() / "resources");
    std::vector<LevelBalance> levels;
    for (const auto& [id, type] : catalogue.types) {
        levels.push_back(balance::MeasureLevel(world->world(), id, {}));
        // MeasureLevel does not set the type, and CheckCurve needs it to know the boss and the
        // reward levels.
        levels.back().type = type;
    }
    const auto problems =
        balance::CheckCurve({"tutorial", catalogue.tutorial},
                            {"default order", catalogue.defaultOrder}, generated, levels);
    EXPECT_TRUE(problems.empty()) << Joined(problems) << balance::FormatTable(levels);
}

// The window the bisection finds still wins, and a little more loses.
TEST(BalanceTest, TheWindowIsTheEdgeBetweenWinningAndLosing) {
    const auto world = WorldOver(Source() / "resources");
    balance::BalanceOptions options;
    // This test does not look at stranding, so it leaves out those races.
    options.strandDelays = {};
    const LevelBalance b = balance::MeasureLevel(world->world(), 4, options);
    ASSERT_TRUE(b.winnable);
    // A capped window is the longest delay tried and has no losing side, so the check just above
    // it would mean nothing.
    ASSERT_FALSE(b.windowCapped);
    // Runs the race outside the bisection and leaves untilResult at its default, so the window is
    // confirmed by a driver set up apart from the one that found it.
    const auto winner = [&world](float delay) {
        game::RaceDriver driver;
        driver.reactionDelay = delay;
        return game::RunHeadlessRace(world->world(), 4, driver).winner;
    };
    EXPECT_EQ(winner(b.window), game::RaceReport::Winner::Player);
    // The bisection stops with its losing end at most one resolution above the window, so two
    // resolutions above lies beyond a delay already seen to lose. The bot has to win here; a race
    // without a winner would not do.
    EXPECT_EQ(winner(b.window + 2.0F * options.resolution), game::RaceReport::Winner::Bot);
    EXPECT_EQ(b.switches, 4);  // one water, one gap: in and out of each
    EXPECT_GT(b.margin, 0.0F);
    EXPECT_TRUE(b.neverSwitchingLoses);
    EXPECT_TRUE(b.botFinishes);
}

// Removes the objects of a level template whose names start with prefix, at any depth.
void RemoveNamed(nlohmann::json& node, const std::string& prefix) {
    if (!node.contains("children")) {
        return;
    }
    auto& children = node["children"];
    for (auto it = children.begin(); it != children.end();) {
        // rfind from position 0 is a test for the start of the name. A node without a name counts
        // as "" and is kept for any prefix that is not empty.
        if (it->value("name", "").rfind(prefix, 0) == 0) {
            // erase returns the element after the removed one, so the iterator moves on by itself
            // here and is advanced by hand only in the other branch. The node's own children go
            // with it.
            it = children.erase(it);
        } else {
            RemoveNamed(*it, prefix);
            ++it;
        }
    }
}

// Without the floor under its gap and the updraft at its edge, a late player is stranded, and
// the balance says so; with them it is not.
TEST(BalanceTest, AGapWithoutItsRecoveryStrandsALatePlayer) {
    // A single gap between two runs, so the level has two switches, one into the gap and one out
    // of it.
    const auto courses = nlohmann::json::parse(R"({"levels": [{"id": 1, "botDelay": 1.0,
        "course": [{"run": 30}, {"gap": 8, "drop": 4}, {"run": 40}]}]})");
    balance::BalanceOptions options;
    options.strandDelays = {0.5F, 1.0F};
    for (const bool recovery : {true, false}) {
        SCOPED_TRACE(recovery ? "with the floor and the updraft" : "without them");
        // Declared inside the loop, so each pass builds its level anew and the removal in the
        // second cannot reach the first.
        const test_support::TempDir dir;
        balance::MakeResourcesWithCourses(Source() / "resources", courses, dir.path());
        const auto file = dir.path() / "Levels" / "Level1.json";
        nlohmann::json level = ReadJson(file);
        // Counted on the level as built, before anything is removed, which shows that both passes
        // start from the same course.
        EXPECT_EQ(balance::CountSwitches(level), 2);
        if (!recovery) {
            RemoveNamed(level, "Pit");
            RemoveNamed(level, "EdgeLift");
            // The Levels folder is a real one, not a link, so this overwrites the copy and leaves
            // the shipped levels alone. The unnamed stream closes at the end of the statement,
            // before the world below is made and reads the file.
            std::ofstream(file) << level.dump();
        }
        const auto world = WorldOver(dir.path());
        const LevelBalance b = balance::MeasureLevel(world->world(), 1, options);
        // Holds in both passes: a player who is on time does not need the floor or the updraft, so
        // only the late ones tell the two apart.
        EXPECT_TRUE(b.winnable);
        EXPECT_EQ(b.strandedAt.empty(), recovery);
        // The lone level may break other rules of the curve as well, so the test looks for the
        // stranding message and does not ask for an empty list.
        const auto problems =
            balance::CheckCurve({"tutorial", {}}, {"default order", {1}}, {}, {b});
        const bool reportsStranding =
            Joined(problems).find("level 1 strands a player") != std::string::npos;
        EXPECT_EQ(reportsStranding, !recovery) << Joined(problems);
    }
}

// A catalogue's measured levels, good enough for the curve, to spoil one fault at a time.
std::vector<LevelBalance> GoodLevels() {
    std::vector<LevelBalance> out;
    // Ids run from 1 in this order. Both tutorials forgive at least 1 s, the default order 3 to 8
    // starts at 0.6 s or more, and the one step up, 0.5 to 0.6, follows the reward. The boss at
    // 0.3 s is above the 0.25 s floor and below all the others. Changing a number here can break a
    // rule that the cases below expect to hold.
    const std::vector<std::pair<const char*, float>> shape = {
        {"TUTORIAL", 1.2F}, {"TUTORIAL", 1.1F}, {"COMMON", 0.9F}, {"COMMON", 0.8F},
        {"COMMON", 0.7F},   {"REWARD", 0.5F},   {"COMMON", 0.6F}, {"BOSS", 0.3F}};
    for (size_t i = 0; i < shape.size(); ++i) {
        LevelBalance b;
        b.id = static_cast<uint32_t>(i + 1);
        b.type = shape[i].first;
        b.window = shape[i].second;
        b.winnable = true;
        b.botFinishes = true;
        b.neverSwitchingLoses = true;
        out.push_back(b);
    }
    return out;
}

struct CurveCase {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    void (*spoil)(std::vector<LevelBalance>&);
    const char* problem;  // empty: none
};

class CurveCheckTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveCheckTest, EachFaultIsNamed) {
    std::vector<LevelBalance> levels = GoodLevels();
    GetParam().spoil(levels);
    const PlotSection tutorial{"tutorial", {1, 2}};
    const PlotSection defaultOrder{"default order", {3, 4, 5, 6, 7, 8}};
    // Levels 6 to 3 go from 0.5 s up to 0.9 s here without a complaint, as steps are checked in
    // the default order alone.
    const std::vector<PlotSection> generated = {{"generated 1", {7, 6, 3, 8}}};
    const auto problems = balance::CheckCurve(tutorial, defaultOrder, generated, levels);
    const std::string expected = GetParam().problem;
    if (expected.empty()) {
        EXPECT_TRUE(problems.empty()) << Joined(problems);
    } else {
        // Each section that holds the level may name it once.
        ASSERT_FALSE(problems.empty());
        // All problems must carry the expected text, so a spoiled value may break one rule and no
        // second one. A boss at 0.2 s, for example, gives two lines, one for the default order and
        // one for the generated section, both with the same words.
        for (const std::string& p : problems) {
            EXPECT_NE(p.find(expected), std::string::npos) << Joined(problems);
        }
    }
}

// The lambdas index the vector, so l[6] is level 7. Level 5, l[4], is the third of the default
// order and thus the last place that the rule for early levels covers.
INSTANTIATE_TEST_SUITE_P(
    Faults, CurveCheckTest,
    ::testing::Values(
        CurveCase{"GoodCurve", [](auto&) {}, ""},
        // After the reward level (6) the next may forgive more, by any amount.
        CurveCase{"StepUpAfterTheReward", [](auto& l) { l[6].window = 0.69F; }, ""},
        CurveCase{"ShortTutorial", [](auto& l) { l[1].window = 0.95F; },
                  "tutorial level 2 forgives 0.95 s"},
        CurveCase{"EarlyLevelTooTight", [](auto& l) { l[4].window = 0.55F; },
                  "level 5 comes early and forgives 0.55 s"},
        CurveCase{"StepUp", [](auto& l) { l[3].window = 1.05F; },
                  "level 4 forgives 1.05 s, more than 0.10 s above level 3"},
        CurveCase{"BelowTheLeast", [](auto& l) { l[7].window = 0.2F; },
                  "level 8 forgives 0.20 s, less than 0.25 s"},
        CurveCase{"BossNotTheLeast", [](auto& l) { l[7].window = 0.55F; },
                  "the boss forgives 0.55 s, not less than every other level (0.50 s)"},
        CurveCase{"Stranded", [](auto& l) { l[2].strandedAt = {1.0F}; },
                  "level 3 strands a player 1.00 s late"},
        CurveCase{"LostOnTime", [](auto& l) { l[4].winnable = false; },
                  "level 5 is lost even with no delay"},
        CurveCase{"BotStuck", [](auto& l) { l[5].botFinishes = false; },
                  "level 6: the bot does not finish"},
        CurveCase{"WonWithoutSwitching", [](auto& l) { l[0].neverSwitchingLoses = false; },
                  "level 1 is won by a player who never switches"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BalanceTest, AGeneratedSequenceWithTheBossAboveAnotherLevelIsNamed) {
    std::vector<LevelBalance> levels = GoodLevels();
    levels[7].window = 0.55F;  // above the reward level's 0.5 only
    // The default order leaves out the boss, so the generated section is the one place where the
    // fault can show, and exactly one problem is expected.
    const auto problems = balance::CheckCurve({"tutorial", {1, 2}}, {"default order", {3, 4, 5}},
                                              {{"generated 1", {6, 8}}}, levels);
    ASSERT_EQ(problems.size(), 1U) << Joined(problems);
    EXPECT_NE(problems.front().find("generated 1: the boss forgives 0.55 s"), std::string::npos);
}

TEST(BalanceTest, TheCatalogueReaderTakesTheDesignDataAndRefusesOtherShapes) {
    const balance::Catalogue c = balance::ReadCatalogue(nlohmann::json::parse(R"({
        "original": [3, 4], "levels": [{"levelID": 1, "levelType": "TUTORIAL"},
        {"levelID": 3, "levelType": "COMMON"}, {"levelID": 4, "levelType": "BOSS"}],
        "customPatterns": [{"sequence": ["COMMON", "BOSS"]}]})"));
    // The tutorial comes from the level types, not from "original", which does not list level 1.
    EXPECT_EQ(c.tutorial, std::vector<uint32_t>{1});
    EXPECT_EQ(c.defaultOrder, (std::vector<uint32_t>{3, 4}));
    EXPECT_EQ(c.TypeOf(4), "BOSS");
    // An id that the catalogue does not hold has an empty type and is not an error.
    EXPECT_EQ(c.TypeOf(9), "");
    const auto sequences = balance::GeneratedSequences(c, 5, 2);
    ASSERT_EQ(sequences.size(), 2U);
    // With one COMMON level, one BOSS level and one pattern there is a single possible result, so
    // the check does not depend on the seed.
    EXPECT_EQ(sequences[0], (std::vector<uint32_t>{3, 4}));
    // Each text is valid JSON with the wrong shape. Broken JSON would throw a parse error of
    // another type and fail the check for the wrong reason.
    for (const char* bad :
         {R"([])", R"({"levels": []})", R"({"original": [1], "levels": [{"levelID": 1}]})",
          R"({"original": [1], "levels": [{"levelID": 1, "levelType": "EASY"}]})",
          R"({"original": ["one"], "levels": []})",
          R"({"original": [], "levels": [], "customPatterns": [{"sequence": [3]}]})"}) {
        EXPECT_THROW(balance::ReadCatalogue(nlohmann::json::parse(bad)), std::invalid_argument)
            << bad;
    }
}

// The table, the CSV and the plot show every level measured; the plot one polyline of each
// kind per section.
TEST(BalanceTest, TheTableCsvAndPlotShowEveryLevel) {
    std::vector<LevelBalance> levels = GoodLevels();
    levels[2].strandedAt = {0.5F};
    const std::string table = balance::FormatTable(levels);
    const std::string csv = balance::FormatCsv(levels);
    for (const LevelBalance& l : levels) {
        // The leading newline ties the id to the start of a row; the first level has one too,
        // because the heading comes before it.
        EXPECT_TRUE(
            std::regex_search(table, std::regex("\n" + std::to_string(l.id) + " +" + l.type)))
            << table;
        EXPECT_NE(csv.find("\n" + std::to_string(l.id) + "," + l.type + ","), std::string::npos);
    }
    EXPECT_NE(table.find("stranded at 0.50 s"), std::string::npos) << table;
    // Level 3 in full: the zeros are the margin, switches and length that GoodLevels leaves unset,
    // and the last field is the delay that strands.
    EXPECT_NE(csv.find("\n3,COMMON,0.90,0,0.00,0,0.00,1,1,1,0.50\n"), std::string::npos) << csv;

    const std::string svg = balance::PlotSvg(
        {{"tutorial", {1, 2}}, {"default order", {3, 4, 5, 6, 7, 8}}, {"generated 1", {7, 8}}},
        levels);
    const auto count = [&svg](const std::string& what) {
        size_t n = 0;
        // Searching again from at + 1 moves past the match just counted, so the loop ends.
        for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    // Three sections with a window line and a length line each. The circles are one for each level
    // shown, 2 + 6 + 2, with levels 7 and 8 drawn twice.
    EXPECT_EQ(count("<polyline"), 6U);
    EXPECT_EQ(count("<circle"), 10U);
    EXPECT_EQ(count("default order</text>"), 1U);
    // The closing tag has six characters and the newline after it is the seventh, so nothing else
    // may follow.
    EXPECT_EQ(svg.rfind("</svg>"), svg.size() - 7);
}

}  // namespace
