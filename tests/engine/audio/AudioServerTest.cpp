// The audio interface and its null mixer: what would have played, at which volume, what is
// still playing, what is heard with and without a listener, and arguments refused without a
// trace.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDrivers.h"
#include "engine/audio/NullAudioServer.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"

namespace engine::test {
namespace {

// Each record keeps both the volume asked for and the one heard, which is that volume times the
// master volume, or 0 while muted. The splash is asked for at 1.0 and heard at 0.5 × 1.0 = 0.5.
TEST(AudioServerTest, TheNullMixerRecordsEachClipAtTheVolumeItWouldBeHeardAt) {
    World world;
    auto& mixer = world.AddServer(std::make_unique<NullAudioServer>(world));
    // The server is looked up by its interface type, not by the concrete mixer it was added as.
    ASSERT_EQ(world.GetServer<AudioServer>(), &mixer);
    EXPECT_EQ(mixer.stage(), ServerStage::Audio);
    mixer.AddListener();  // what is heard needs ears
    // One step before the first clip makes the recorded frame 1, so it differs from a field left
    // at 0.
    world.Step(1.0F / 60);
    const AudioVoice coin = mixer.Play("Sounds/Coin", 0.8F);
    mixer.SetMasterVolume(0.5F);
    const AudioVoice splash = mixer.Play("Sounds/Splash");
    mixer.Mute();
    const AudioVoice quiet = mixer.Play("Sounds/Coin", 0.25F);
    mixer.Unmute();
    world.Step(1.0F / 60);
    // Unmuting brings back the master volume set earlier: 1.0 is heard at 0.5, now in frame 2.
    const AudioVoice win = mixer.Play("Sounds/Win", 1.0F);

    // An ASSERT, because the loop below indexes the records and must not run on a shorter list.
    ASSERT_EQ(mixer.played().size(), 4U);
    struct Expected {
        AudioVoice voice;
        const char* clip;
        float volume;
        float audible;
        int64_t frame;
    };
    const Expected expected[] = {
        {coin, "Sounds/Coin", 0.8F, 0.8F, 1},
        {splash, "Sounds/Splash", 1.0F, 0.5F, 1},
        {quiet, "Sounds/Coin", 0.25F, 0.0F, 1},
        {win, "Sounds/Win", 1.0F, 0.5F, 2},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const PlayedClip& got = mixer.played()[i];
        EXPECT_EQ(got.voice, expected[i].voice) << i;
        EXPECT_EQ(got.clip, expected[i].clip) << i;
        EXPECT_FLOAT_EQ(got.volume, expected[i].volume) << i;
        EXPECT_FLOAT_EQ(got.audibleVolume, expected[i].audible) << i;
        EXPECT_EQ(got.frame, expected[i].frame) << i;
    }
    EXPECT_NE(coin, splash);
    // 0 is kept to mean "no voice", so a real clip must never be given it.
    EXPECT_NE(coin, 0U);
}

TEST(AudioServerTest, StopEndsOneVoiceAndStopAllTheRestButTheRecordStays) {
    NullAudioServer mixer;
    const AudioVoice a = mixer.Play("A");
    const AudioVoice b = mixer.Play("B");
    const AudioVoice c = mixer.Play("C");
    mixer.Stop(b);
    // Stopping is harmless when there is nothing to stop: a second stop, the 0 voice and an
    // unknown number all leave a and c playing.
    mixer.Stop(b);    // already stopped
    mixer.Stop(0);    // no voice
    mixer.Stop(999);  // never was
    EXPECT_EQ(mixer.playing(), (std::vector<AudioVoice>{a, c}));
    EXPECT_TRUE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
    mixer.StopAll();
    EXPECT_TRUE(mixer.playing().empty());
    // played() is a history that stopping does not shorten, while playing() holds only the voices
    // still going.
    EXPECT_EQ(mixer.played().size(), 3U);
}

TEST(AudioServerTest, BadVolumesAndNamelessClipsAreRefusedAndChangeNothing) {
    NullAudioServer mixer;
    mixer.SetMasterVolume(0.7F);
    // NaN is listed because every ordered comparison with it is false, so a test for "below 0 or
    // above 1" alone would let it through.
    const float bad[] = {-0.01F, 1.01F, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (float volume : bad) {
        EXPECT_THROW(mixer.Play("Sounds/Coin", volume), std::invalid_argument) << volume;
        EXPECT_THROW(mixer.SetMasterVolume(volume), std::invalid_argument) << volume;
    }
    EXPECT_THROW(mixer.Play(""), std::invalid_argument);
    // Pitch has to be above 0 and has an upper limit too, which 4.5 exceeds.
    for (float pitch : {0.0F, -1.0F, 4.5F, std::numeric_limits<float>::quiet_NaN()}) {
        VoiceSettings settings;
        settings.pitch = pitch;
        EXPECT_THROW(mixer.Play("Sounds/Coin", settings), std::invalid_argument) << pitch;
    }
    // Nothing was recorded by the refused calls, and the master volume is still the 0.7 set before
    // them.
    EXPECT_TRUE(mixer.played().empty());
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 0.7F);
    // The edges are volumes too.
    mixer.Play("Sounds/Coin", 0.0F);
    mixer.Play("Sounds/Coin", 1.0F);
    EXPECT_EQ(mixer.played().size(), 2U);
}

TEST(AudioDriversTest, DriversArePickedByNameAndAnUnknownNameListsTheValidOnes) {
    World world;
    EXPECT_EQ(AudioDrivers::Names(), (std::vector<std::string>{"null", "sdl"}));
    EXPECT_EQ(AudioDrivers::Create("null", world)->driverName(), "null");
    try {
        AudioDrivers::Create("pulse", world);
        // Reached only if Create did not throw; FAIL ends the test there.
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        // The whole message is compared, so adding or renaming a driver means changing this text
        // as well as the list above.
        EXPECT_STREQ(e.what(), "unknown audio driver \"pulse\" (valid: null, sdl)");
    }
}

TEST(AudioDriversTest, TheSdlDriverWithoutADeviceWarnsAndTheGameGoesOnSilently) {
    // SDL chooses its audio backend from this variable, so a name no backend has makes opening
    // fail even on a machine with sound. It must be set before Create.
    const test_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-device");
    World world;
    LogCapture log;
    const std::unique_ptr<AudioServer> mixer = AudioDrivers::Create("sdl", world);
    // The caller still gets a working server, the null one, rather than an exception or a null
    // pointer.
    EXPECT_EQ(mixer->driverName(), "null");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "playing without sound"));
}

}  // namespace
}  // namespace engine::test
