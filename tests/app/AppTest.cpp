/*
 * Drives the game through RunGame with different command lines and judges the runs by exit code
 * and printed text, and in one test by the pixels of a screenshot. The AppTest cases share a
 * fixture that creates a data directory inside a temporary one; the race tests at the end do
 * without it. The expected exit codes are 0 for a clean run, 1 for a run that failed and 2 for a
 * usage error. Environment changes are scoped objects, so they must be built before the run they
 * are to affect and stay alive until it returns.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "game/base/Settings.h"
#include "tests/support/RunGame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrustedTimeServer.h"
#include "tests/support/Xvfb.h"

namespace {

using test_support::GameRun;
using test_support::RunGame;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir / "data"); }

    // A copy of the shipped resources with one text replaced in one file.
    std::filesystem::path BrokenResources(const std::string& file, const std::string& from,
                                          const std::string& to) {
        // The edit is made in a copy under the test's own directory, so the built resources that
        // other tests use stay as they are.
        const auto copy = dir / "resources";
        std::filesystem::copy(std::string(VARNOLT_BINARY_DIR) + "/resources", copy,
                              std::filesystem::copy_options::recursive);
        std::ifstream in(copy / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        // The first occurrence alone is replaced, so from must be specific enough to hit the
        // intended place.
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from << " not in " << file;
        s.replace(at, from.size(), to);
        // The temporary stream is flushed and closed at the end of this statement, so the edited
        // file is complete on disk before the game is started on it.
        std::ofstream(copy / file, std::ios::trunc) << s;
        return copy;
    }

    // Must stay declared before dir, which is initialised from it: members are built in
    // declaration order.
    test_support::TempDir tmp;
    std::filesystem::path dir = tmp.path();
};

TEST_F(AppTest, HeadlessRunLoadsBothScenesAndExitsCleanly) {
    const test_support::TrustedTimeServer time;  // where the time rewards are switched on
    const GameRun run = RunGame("--headless --frames 600 --data-dir " + (dir / "data").string() +
                                " " + time.Option());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Scene loading loaded"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Scene game loaded"), std::string::npos) << run.output;
    // Checked apart from the exit code, because an error can be logged by a run that still ends
    // with 0.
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
    // The first case misspells a key that the loading scene already has. The second adds a whole
    // component to an object of the game scene, with a field named amount that the game is
    // expected to reject.
    const Case cases[] = {
        {"Scenes/loading.json", "\"_view\"", "\"_veiw\"", "object 'Loader'", "field '_veiw'"},
        {"Scenes/game.json", "\"name\": \"LevelHolder\"",
         "\"name\": \"LevelHolder\", \"components\": [{\"type\": \"LoaderView\", \"amount\": 1}]",
         "object 'LevelHolder'", "field 'amount'"},
    };
    for (const Case& c : cases) {
        // The copy in BrokenResources is made without an overwrite option and would throw on files
        // left from the previous case.
        std::filesystem::remove_all(dir / "resources");
        const auto resources = BrokenResources(c.file, c.from, c.to);
        const GameRun run = RunGame("--headless --frames 600 --data-dir " +
                                    (dir / "data").string() + " --resources " + resources.string());
        EXPECT_NE(run.exitCode, 0) << c.file << ": " << run.output;
        // The message has to lead a reader to the mistake, so the file, the object and the field
        // are looked for separately, whatever the wording between them.
        for (const char* part : {c.file, c.object, c.field}) {
            EXPECT_NE(run.output.find(part), std::string::npos) << part << " in " << run.output;
        }
    }
}

TEST_F(AppTest, HelpListsTheOptionsTheDriversAndTheExitCodes) {
    const GameRun version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "varnolt 0.01.2\n");
    const GameRun help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    // Substring matches leave the layout free and tolerate longer lists: "Play sound with NAME:
    // null" also passes when further drivers follow null.
    for (const char* part : {"--headless",
                             "--frames",
                             "--data-dir",
                             "--resources",
                             "--device-id",
                             "--seed",
                             "--render-driver NAME",
                             "Draw with NAME: gl, null",
                             "--audio-driver NAME",
                             "Play sound with NAME: null",
                             "--haptics-driver NAME",
                             "Vibrate with NAME: null",
                             "--screenshot",
                             "--race",
                             "--no-switch",
                             "--reaction S",
                             "--dump-save",
                             "--time-server URL",
                             "Exit codes:",
                             "0  a clean run",
                             "1  the game could not start",
                             "2  a usage error"}) {
        EXPECT_NE(help.output.find(part), std::string::npos) << part << " in " << help.output;
    }
}

TEST_F(AppTest, UsageErrorsSayWhatIsWrongInOneLineAndExitWith2) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The cases sit on the edges of the parser's rules. A value such as -5 is read as a value and
    // refused for its range, while another option after --frames, such as --headless, counts as a
    // missing value. 4294967296 is one more than the largest 32-bit seed, and 0.3s has a valid
    // number with trailing text.
    const Case cases[] = {
        {"--frames 0", "--frames must be a whole number of at least 1, not \"0\""},
        {"--frames abc", "--frames must be a whole number of at least 1, not \"abc\""},
        {"--frames -5", "--frames must be a whole number of at least 1, not \"-5\""},
        {"--frames 1.5", "--frames must be a whole number of at least 1, not \"1.5\""},
        {"--frames", "--frames needs a value"},
        {"--frames --headless", "--frames needs a value"},
        {"--resources --frames 3", "--resources needs a value"},
        {"--seed 4294967296",
         "--seed must be a whole number from 0 to 4294967295, not "
         "\"4294967296\""},
        {"--race abc", "--race must be a level id, a whole number of at least 1, not \"abc\""},
        {"--race 0", "--race must be a level id, a whole number of at least 1, not \"0\""},
        {"--no-such-option", "unknown option --no-such-option"},
        {"stray", "unexpected argument \"stray\""},
        {"--render-driver vulkan", "--render-driver must be one of gl, null, not \"vulkan\""},
        {"--audio-driver pulse", "--audio-driver must be one of null, sdl, not \"pulse\""},
        {"--haptics-driver rumble", "--haptics-driver must be one of null, sdl, not \"rumble\""},
        {"--headless --render-driver gl",
         "--headless runs every driver null; it cannot take --render-driver gl"},
        {"--no-switch", "--no-switch goes with --race ID"},
        {"--reaction 0.3", "--reaction goes with --race ID"},
        {"--race 3 --reaction 0.3 --no-switch", "--reaction and --no-switch cannot go together"},
        {"--race 3 --reaction -1",
         "--reaction must be a number of seconds from 0 to 10, not \"-1\""},
        {"--race 3 --reaction 0.3s",
         "--reaction must be a number of seconds from 0 to 10, not \"0.3s\""},
        {"--race 3 --reaction", "--reaction needs a value"},
        {"--headless --screenshot shot.png",
         "--screenshot needs --frames N: it captures the last frame"},
        {"--time-server ftp://example.com/",
         "--time-server must be an http:// or https:// URL, not \"ftp://example.com/\""},
        {"--time-server --headless", "--time-server needs a value"},
        {"--screen MarketWindow",
         "--screen must be one of SettingsWindow, LanguageWindow, GDPRWindow, TestPlayWindow, "
         "WinWindow, LoseWindow, ChestsWindow, OfflineWindow, DailyWindow, ItemRewardWindow, not "
         "\"MarketWindow\""},
        {"--screen --headless", "--screen needs a value"},
    };
    for (const Case& c : cases) {
        // The data directory goes first so that c.args ends the command line; otherwise a bare
        // "--frames" would take the next word as its value.
        const GameRun run = RunGame("--data-dir " + (dir / "data").string() + " " + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << ": " << run.output;
        // Compared for equality rather than searched, so an extra log line before or after the
        // message fails the test as well.
        EXPECT_EQ(run.output, std::string("varnolt: ") + c.message +
                                  "\nRun 'varnolt --help' for the options.\n")
            << c.args;
    }
}

TEST_F(AppTest, TheNullRendererRefusesAScreenshotAndTheRunFails) {
    const auto shot = dir / "shot.png";
    const GameRun run = RunGame("--headless --frames 5 --data-dir " + (dir / "data").string() +
                                " --screenshot " + shot.string());
    // The options are valid together, so this is a failed run with code 1 and not a usage error
    // with code 2.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("[error] Cannot take a screenshot into " + shot.string() +
                              ": the null render driver draws no pixels"),
              std::string::npos)
        << run.output;
    // A refused screenshot must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(shot));
}

using test_support::ScopedEnv;

TEST_F(AppTest, TheGlRendererDrawsTheFirstLevelIntoAPortraitWindowFittedToTheDisplay) {
    // The screen size fixes the numbers below: 80 % of 1024 rows is 819.2, which gives the
    // expected window height.
    test_support::Xvfb xvfb("1280x1024x24");
    if (!xvfb.ok()) {
        GTEST_SKIP() << "no X server for a window: " << xvfb.reason();
    }
    const ScopedEnv display("DISPLAY", xvfb.display().c_str());
    // Cleared together with SDL_VIDEODRIVER so that settings of the developer's own session cannot
    // steer SDL away from the virtual X display; the x11 check below relies on it.
    const ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv anyDriver("SDL_VIDEODRIVER", nullptr);
    // The system's GL driver and D-Bus keep a few blocks to the end, which the leak check of a
    // sanitizer build would count against the game; every other check stays on.
    const char* asan = ::getenv("ASAN_OPTIONS");
    // Appended after the existing options, which stay in force; a later detect_leaks setting
    // overrides an earlier one.
    const ScopedEnv noLeakCheck(
        "ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str());
    const auto shot = dir / "shot.png";
    const GameRun run = RunGame("--frames 30 --data-dir " + (dir / "data").string() +
                                " --screenshot " + shot.string());
    // A machine without usable OpenGL skips the test. Other failures lack this message or have
    // another exit code, and fall through to the assertion below.
    if (run.exitCode == 1 && run.output.find("Cannot start: ") != std::string::npos) {
        GTEST_SKIP() << "no OpenGL here: " << run.output;
    }
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("video driver x11"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Scene game loaded"), std::string::npos) << run.output;
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes the pixels four bytes wide whatever the file holds, which the
    // indexing below depends on; channels receives the file's own count. The memory belongs to
    // this test until stbi_image_free.
    stbi_uc* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    // Portrait 9:16 at about 80 % of the display's 1024 rows.
    EXPECT_NEAR(height, 819, 2);
    // At 819 rows the width should be about 461: 461 / 819 is 0.563, against 0.5625 for 9:16. The
    // cast keeps the division from truncating to 0.
    EXPECT_NEAR(static_cast<double>(width) / height, 9.0 / 16.0, 0.01);
    // The first level waits on the main screen: sky above the track, the ground's green below
    // (rows count from the top of the picture).
    const auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * width + x) * 4; };
    // In a 461 by 819 picture this is column 230, row 16, close to the top edge.
    const stbi_uc* sky = at(width / 2, height / 50);
    EXPECT_GT(sky[2], 200) << "sky " << int(sky[0]) << "," << int(sky[1]) << "," << int(sky[2]);
    EXPECT_GT(sky[2], sky[0]);
    // Column 46, row 737 in a 461 by 819 picture: left of the play button's region, which starts
    // at a quarter of the width.
    const stbi_uc* ground = at(width / 10, height * 9 / 10);
    EXPECT_GT(ground[1], ground[0] + 40)
        << "ground " << int(ground[0]) << "," << int(ground[1]) << "," << int(ground[2]);
    EXPECT_GT(ground[1], ground[2] + 40);

    // The UI over the level: the main screen's play button, a darker green than the ground,
    // across the bottom's middle, and the level caption's white text near the top (regions as
    // fractions of the picture, after docs/main-screen.png).
    const auto count = [&](double x0, double y0, double x1, double y1, auto&& matches) {
        // Fractions are truncated to whole pixels and the far edges are excluded: with 819 rows,
        // 0.78 to 0.86 covers rows 638 to 703.
        int n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const stbi_uc* p = at(x, y);
                n += matches(p[0], p[1], p[2]) ? 1 : 0;
            }
        }
        return n;
    };
    const auto buttonGreen = [](int r, int g, int b) {
        // The upper bound on g tells the button from the brighter ground; the two margins alone
        // would accept ground that passes the check above.
        return g < 200 && g > r + 30 && g > b + 40;
    };
    const auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    // The size of the region counted next, half the width by 0.08 of the height: about 15100
    // pixels at 461 by 819, so the 40 % threshold asks for some 6040.
    const double buttonArea = 0.5 * width * 0.08 * height;
    const int button = count(0.25, 0.78, 0.75, 0.86, buttonGreen);
    EXPECT_GT(button, buttonArea * 0.4) << "play button pixels " << button << " of " << buttonArea;
    // Above the button lies open ground, unless the build shows the buff buttons there.
    if (!game::Settings::BUFF_SECTION_ENABLE) {
        // The same colour test must find nothing here, which shows that the count above comes from
        // a button and not from ground that happens to match.
        EXPECT_EQ(count(0.05, 0.62, 0.95, 0.74, buttonGreen), 0) << "the button's green elsewhere";
    }
    const int caption = count(0.3, 0.16, 0.7, 0.25, white);
    EXPECT_GT(caption, 150) << "caption pixels " << caption;
    // The region is 0.4 of the width by 0.09 of the height, and white may fill less than 60 % of
    // it: about 8150 pixels at 461 by 819. With the lower bound of 150 this rules out both a
    // missing caption and a solid block.
    EXPECT_LT(caption, 0.4 * width * 0.09 * height * 0.6) << "a white band, not text";
    // The checks since the null test are EXPECTs, which carry on after a failure, so the pixels
    // are freed even when one of them fails.
    stbi_image_free(pixels);
}

TEST_F(AppTest, WithNoDisplayOrOnlyAnInvisibleDriverTheGameSaysSoAndRunsHeadless) {
    struct Case {
        const char* name;
        const char* videoDriver;
        const char* message;
    };
    // With both display variables removed, the cases differ in SDL_VIDEODRIVER alone. The
    // offscreen driver could start without a display but shows nothing, so the game must treat it
    // as having no display too.
    const Case cases[] = {
        {"no display", nullptr, "[warn] No display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"offscreen", "offscreen",
         "[warn] No display: SDL_VIDEODRIVER=offscreen names no video driver that shows a window"},
    };
    const ScopedEnv noX("DISPLAY", nullptr);
    const ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    for (const Case& c : cases) {
        // Scoped to the loop body, so one case's driver is undone before the next begins; a null
        // value stands for the variable not being set.
        const ScopedEnv driver("SDL_VIDEODRIVER", c.videoDriver);
        const GameRun run = RunGame("--frames 20 --data-dir " + (dir / "data").string());
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find("[warn] Running headless instead"), std::string::npos)
            << c.name << ": " << run.output;
        // Guards against a run that prints the warning and then opens a window all the same.
        EXPECT_EQ(run.output.find("Window open"), std::string::npos)
            << c.name << ": " << run.output;
        EXPECT_NE(run.output.find("Scene game loaded"), std::string::npos) << c.name;
    }
}

TEST_F(AppTest, WithoutADisplayTheGameFallsBackToHeadlessUnlessGlWasAskedFor) {
    // A name that matches no SDL driver makes the window fail even on a machine that has a
    // display, so DISPLAY need not be touched here.
    const ScopedEnv noVideo("SDL_VIDEODRIVER", "no-such-video-driver");
    const std::string data = " --data-dir " + (dir / "data").string();
    const GameRun fallback = RunGame("--frames 60" + data);
    EXPECT_EQ(fallback.exitCode, 0) << fallback.output;
    EXPECT_NE(fallback.output.find("[warn] No display: "), std::string::npos) << fallback.output;
    EXPECT_NE(fallback.output.find("[warn] Running headless instead"), std::string::npos)
        << fallback.output;
    EXPECT_NE(fallback.output.find("Scene game loaded"), std::string::npos) << fallback.output;

    // The environment is the same as for the run above; naming gl explicitly turns the fallback
    // into a start failure, because the user would otherwise silently get something else.
    const GameRun asked = RunGame("--render-driver gl --frames 60" + data);
    EXPECT_EQ(asked.exitCode, 1) << asked.output;
    EXPECT_NE(asked.output.find("[error] Cannot start: No display: "), std::string::npos)
        << asked.output;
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
    // Without switching the player does not finish, yet that is a valid race result, so the exit
    // code is still 0.
    EXPECT_NE(running.output.find("player dnf"), std::string::npos) << running.output;

    // Late at every switch, the player still finishes, later than on time.
    const GameRun late = RunGame("--headless --race 3 --reaction 0.5");
    EXPECT_EQ(late.exitCode, 0) << late.output;
    // Group 1 is the player's time and group 2 the bot's. regex_match must cover the whole output,
    // so an added log line, or a dnf in place of a time, fails the match.
    const std::regex line(R"(level 3: player ([0-9.]+) s, bot ([0-9.]+) s, winner \w+\n)");
    std::smatch onTime;
    std::smatch lateTimes;
    // The match results point into race.output and late.output, so both runs must outlive them.
    ASSERT_TRUE(std::regex_match(race.output, onTime, line)) << race.output;
    ASSERT_TRUE(std::regex_match(late.output, lateTimes, line)) << late.output;
    // Compared as numbers, because as text "9.5" would sort after "10.2".
    EXPECT_GT(std::stod(lateTimes[1]), std::stod(onTime[1]));
    // The player's delay must not influence the bot, so its printed time has to be identical in
    // both runs.
    EXPECT_EQ(lateTimes[2], onTime[2]);

    // An unknown level is a usage error that names the levels there are.
    const GameRun missing = RunGame("--headless --race 99");
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_EQ(missing.output,
              "varnolt: --race 99: there is no level template Levels/Level99; the level ids are "
              "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12\nRun 'varnolt --help' for the options.\n");
}

}  // namespace
