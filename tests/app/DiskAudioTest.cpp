// The windowed game's sound reaches the audio device: SDL's "disk" driver
// stands in for the sound card and writes the mixed output to a file, which a
// level in play must not leave silent.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/RunGame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrustedTimeServer.h"
#include "tests/support/Xvfb.h"

namespace {

using test_support::ScopedEnv;

// The mixer's output as signed 16-bit samples (the format the game opens the
// device with).
std::vector<int16_t> ReadSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
}

// A level plays footfalls, splashes and the "coins_collect" of each coin reaching
// the counter; the autopilot ends the run when the level is over.
TEST(DiskAudioTest, ALevelInPlayWritesAudibleSoundThroughTheDiskDriver) {
    test_support::Xvfb xvfb("1280x1024x24");
    if (!xvfb.ok()) {
        GTEST_SKIP() << "no X server for a window: " << xvfb.reason();
    }
    test_support::TempDir dir;
    test_support::TrustedTimeServer time;
    const auto output = dir / "mixed.raw";
    const ScopedEnv display("DISPLAY", xvfb.display().c_str());
    const ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv anyVideo("SDL_VIDEODRIVER", nullptr);
    const ScopedEnv disk("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", output.c_str());
    // As for the other windowed runs: the system's GL driver keeps a few blocks
    // to the end.
    const char* asan = ::getenv("ASAN_OPTIONS");
    const ScopedEnv noLeakCheck(
        "ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str());

    const test_support::GameRun run = test_support::RunGame(
        "--autoplay 1 --frames 1800 --data-dir " + (dir / "data").string() + " " + time.Option());
    if (run.exitCode == 1 && run.output.find("Cannot start: ") != std::string::npos) {
        GTEST_SKIP() << "no OpenGL here: " << run.output;
    }
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(std::filesystem::exists(output)) << "the disk driver was not used\n" << run.output;

    const std::vector<int16_t> samples = ReadSamples(output);
    ASSERT_GT(samples.size(), 44100U) << "less than half a second of stereo sound";
    size_t audible = 0;
    for (int16_t s : samples) {
        audible += (s > 64 || s < -64) ? 1 : 0;
    }
    EXPECT_GT(audible, 1000U) << "the mixed sound of the level is silent";
}

}  // namespace
