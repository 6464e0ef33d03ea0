// The SDL2_mixer back end for real, on SDL's "disk" audio driver, which writes what the device
// would have played into a file: a clip played with a listener leaves sound in the file, the
// same clip unheard (no listener) leaves only silence, and the game's own synthesised coin
// sound is found through the resources and heard.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDrivers.h"
#include "engine/audio/SdlAudioServer.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace engine::test {
namespace {

// A mono 16-bit 44.1 kHz WAV of a 440 Hz tone at half scale.
std::string ToneWav(float seconds) {
    const uint32_t rate = 44100;
    const auto frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    std::string wav;
    auto u32 = [&wav](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&wav](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav += "RIFF";
    u32(36 + frames * 2);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(16383.0 * std::sin(6.2831853 * 440.0 * t)))));
    }
    return wav;
}

struct Loudness {
    int peak = 0;
    size_t loudSamples = 0;  // above a tenth of full scale
};

Loudness LoudnessOf(const std::filesystem::path& raw) {
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Loudness loudness;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, &bytes[i], 2);
        const int level = std::abs(static_cast<int>(sample));
        loudness.peak = std::max(loudness.peak, level);
        loudness.loudSamples += level > 3276 ? 1 : 0;
    }
    return loudness;
}

class SdlAudioServerTest : public ::testing::Test {
protected:
    void SetUp() override { _dir.Write("Sounds/tone.wav", ToneWav(0.25F)); }

    // Plays the tone once through a fresh device that writes into file; returns false when
    // SDL cannot open the disk driver here.
    bool PlayTone(const std::filesystem::path& file, bool withListener, float pitch = 1.0F) {
        const test_support::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        const test_support::ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
        std::unique_ptr<SdlAudioServer> mixer;
        try {
            const std::filesystem::path root = _dir.path();
            mixer = std::make_unique<SdlAudioServer>(
                [root](std::string_view clip) -> std::optional<std::filesystem::path> {
                    auto path = root / (std::string(clip) + ".wav");
                    return std::filesystem::exists(path) ? std::optional(path) : std::nullopt;
                });
        } catch (const AudioError& e) {
            _skipReason = e.what();
            return false;
        }
        if (withListener) {
            mixer->AddListener();
        }
        VoiceSettings settings;
        settings.pitch = pitch;
        const AudioVoice voice = mixer->Play("Sounds/tone", settings);
        EXPECT_TRUE(mixer->IsPlaying(voice));
        EXPECT_FALSE(mixer->IsPlaying(mixer->Play("Sounds/missing")))
            << "a missing clip is silence";
        // The disk driver writes in real time: long enough for the whole tone.
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        EXPECT_FALSE(mixer->IsPlaying(voice)) << "a clip that is not looped ends by itself";
        return true;
    }

    test_support::TempDir _dir;
    std::string _skipReason;
};

TEST_F(SdlAudioServerTest, APlayedClipReachesTheDeviceAndAnUnheardOneLeavesSilence) {
    const auto heard = _dir / "heard.raw";
    if (!PlayTone(heard, true)) {
        GTEST_SKIP() << "SDL cannot open its disk audio driver here: " << _skipReason;
    }
    // Half scale of the tone, give or take the mixer's rounding.
    const Loudness normal = LoudnessOf(heard);
    EXPECT_GT(normal.peak, 12000);

    // Twice the pitch plays the tone in half the time.
    const auto pitched = _dir / "pitched.raw";
    ASSERT_TRUE(PlayTone(pitched, true, 2.0F));
    const Loudness fast = LoudnessOf(pitched);
    EXPECT_GT(fast.peak, 12000);
    const double ratio =
        static_cast<double>(fast.loudSamples) / static_cast<double>(normal.loudSamples);
    EXPECT_NEAR(ratio, 0.5, 0.1);

    const auto unheard = _dir / "unheard.raw";
    ASSERT_TRUE(PlayTone(unheard, false));
    EXPECT_GT(std::filesystem::file_size(unheard), 0U) << "the device ran";
    EXPECT_EQ(LoudnessOf(unheard).peak, 0);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST(SdlAudioDriverTest, TheSynthesisedCoinSoundIsFoundThroughTheResourcesAndHeard) {
    const std::filesystem::path resources = std::filesystem::path(VARNOLT_BINARY_DIR) / "resources";
    ASSERT_TRUE(std::filesystem::exists(resources / "Sounds/coins_collect.wav"))
        << "the build synthesises the sounds";
    test_support::TempDir dir;
    const auto file = dir / "coin.raw";
    {
        const test_support::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        const test_support::ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
        World world;
        TypeRegistry registry;
        world.AddServer(std::make_unique<Resources>(resources, registry));
        auto& mixer = world.AddServer(AudioDrivers::Create("sdl", world));
        if (mixer.driverName() != "sdl") {
            GTEST_SKIP() << "SDL cannot open its disk audio driver here";
        }
        mixer.AddListener();
        const AudioVoice coin = mixer.Play("Sounds/coins_collect");
        EXPECT_TRUE(mixer.IsPlaying(coin));
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
    }
    // The synthesiser's peak is 0.55 of full scale; the mixer passes it on unchanged.
    EXPECT_NEAR(LoudnessOf(file).peak, 0.55 * 32767, 400);
}

}  // namespace
}  // namespace engine::test
