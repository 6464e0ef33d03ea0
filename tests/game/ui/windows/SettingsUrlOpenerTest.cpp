// How the information screen's pages leave the game: xdg-open run with the address as its one
// argument, a clear line when it cannot start, and nothing at all in a headless game.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "game/ui/windows/settings/UrlOpener.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace game::test {
namespace {

using engine::LogLevel;

// A stand-in xdg-open on PATH that writes its argument count and arguments, one a line, to
// a file: what a browser would have been asked to open.
class FakeXdgOpen {
public:
    FakeXdgOpen() {
        const std::filesystem::path script = dir / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << Record().string()
                              << ".tmp'\nmv '" << Record().string() << ".tmp' '"
                              << Record().string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    std::filesystem::path Record() const { return dir / "opened.txt"; }
    // What the stand-in wrote, once it has run (empty when it never does within ten seconds).
    std::string WaitForRecord() const {
        for (int i = 0; i < 1000 && !std::filesystem::exists(Record()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(Record());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test_support::TempDir dir;
};

TEST(XdgUrlOpenerTest, TheAddressReachesXdgOpenAsOneUntouchedArgument) {
    FakeXdgOpen xdg;
    test_support::ScopedEnv path("PATH", (xdg.dir.path().string() + ":/usr/bin:/bin").c_str());
    engine::test::LogCapture log;
    // Spaces, quotes and a semicolon would split or run something under a shell.
    const std::string url = "https://quillmo.example/en/privacy policy;echo 'x'";
    XdgUrlOpener opener;
    EXPECT_TRUE(opener.Open(url));
    EXPECT_EQ(xdg.WaitForRecord(), "1\n" + url + "\n");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Opening " + url));
}

TEST(XdgUrlOpenerTest, WithoutXdgOpenTheOpeningFailsWithAClearLine) {
    test_support::TempDir empty;
    test_support::ScopedEnv path("PATH", empty.path().c_str());
    engine::test::LogCapture log;
    XdgUrlOpener opener;
    EXPECT_FALSE(opener.Open("https://quillmo.example/en/terms_of_service"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Cannot open https://quillmo.example/en/terms_of_service in the web "
                             "browser: xdg-open does not start"));
}

TEST(UrlOpenerTest, AHeadlessGameOpensNothingAndAWindowedOneUsesTheDesktop) {
    FakeXdgOpen xdg;
    test_support::ScopedEnv path("PATH", (xdg.dir.path().string() + ":/usr/bin:/bin").c_str());
    engine::test::LogCapture log;
    {
        engine::World headless;
        EXPECT_NE(dynamic_cast<HeadlessUrlOpener*>(&UrlOpener::Current()), nullptr);
        EXPECT_FALSE(UrlOpener::Open("https://quillmo.example/en/privacy_policy"));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Not opening https://quillmo.example"));
    }
    engine::WorldConfig config;
    config.headless = false;
    engine::World windowed(config);
    EXPECT_NE(dynamic_cast<XdgUrlOpener*>(&UrlOpener::Current()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(xdg.Record())) << "the headless game ran xdg-open";
    EXPECT_TRUE(UrlOpener::Open("https://quillmo.example/en/privacy_policy"));
    EXPECT_EQ(xdg.WaitForRecord(), "1\nhttps://quillmo.example/en/privacy_policy\n");
}

}  // namespace
}  // namespace game::test
