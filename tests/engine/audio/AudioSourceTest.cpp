// Sources and listeners in a world: a source plays its clip with its settings through the
// world's mixer, and nothing is heard unless an enabled listener is; silencing keeps voices.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioServer.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    World world;
    // Initialised from the world, so the world must stay declared above it; the world owns the
    // mixer and this is only a reference.
    NullAudioServer& mixer = world.AddServer(std::make_unique<NullAudioServer>(world));

    // Fills in the settings as plain fields and starts nothing, so a test decides when Play reads
    // them. The source belongs to the new object in the world.
    AudioSource& MakeSource(const char* clip, float volume, float pitch, bool loop) {
        auto& source = world.CreateGameObject("Speaker").AddComponent<AudioSource>();
        source.clip = clip;
        source.volume = volume;
        source.pitch = pitch;
        source.loop = loop;
        return source;
    }
};

TEST_F(AudioSourceTest, ASourcePlaysItsClipWithItsSettingsAndRestartsOnPlay) {
    AudioSource& source = MakeSource("Sounds/engine", 0.6F, 1.5F, true);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(mixer.played().empty()) << "nothing plays on its own";
    source.Play();
    // Kept so that the later restart can be told from the same voice carrying on.
    const AudioVoice first = source.voice();
    ASSERT_TRUE(source.isPlaying());
    ASSERT_EQ(mixer.played().size(), 1U);
    EXPECT_EQ(mixer.played()[0].clip, "Sounds/engine");
    EXPECT_FLOAT_EQ(mixer.played()[0].volume, 0.6F);
    EXPECT_FLOAT_EQ(mixer.played()[0].pitch, 1.5F);
    EXPECT_TRUE(mixer.played()[0].loop);
    // Playing again starts from the start: the old voice ends, a new one begins.
    source.Play();
    EXPECT_NE(source.voice(), first);
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_EQ(mixer.playing().size(), 1U);
    // Settings reach the voice playing now.
    source.SetVolume(0.2F);
    source.SetPitch(0.5F);
    EXPECT_FLOAT_EQ(mixer.CurrentPitch(source.voice()), 0.5F);
    // A refused value must leave the source's own field alone too, so the checks below still find
    // 0.2 and 0.5.
    EXPECT_THROW(source.SetVolume(2.0F), std::invalid_argument);
    EXPECT_THROW(source.SetPitch(0.0F), std::invalid_argument);
    EXPECT_FLOAT_EQ(source.volume, 0.2F);
    EXPECT_FLOAT_EQ(source.pitch, 0.5F);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(mixer.playing().empty());
}

TEST_F(AudioSourceTest, NothingIsHeardWithoutAnEnabledListenerAndVoicesSurviveTheSilence) {
    AudioSource& source = MakeSource("Sounds/engine", 0.5F, 1.0F, true);
    source.Play();
    // The record holds what was audible at the moment of playing and stays at 0.
    // CurrentAudibleVolume is worked out afresh, so the same voice reads 0.5 once a listener
    // exists.
    EXPECT_FLOAT_EQ(mixer.played()[0].audibleVolume, 0.0F) << "no listener yet";

    auto& listener = world.CreateGameObject("Ears").AddComponent<AudioListener>();
    EXPECT_EQ(mixer.listenerCount(), 1);
    EXPECT_FLOAT_EQ(mixer.CurrentAudibleVolume(source.voice()), 0.5F);

    listener.SetEnabled(false);
    EXPECT_FALSE(mixer.audible());
    // The voice has to survive the silence, or enabling the listener again would have nothing to
    // bring back.
    EXPECT_TRUE(source.isPlaying()) << "silenced, not stopped";
    EXPECT_FLOAT_EQ(mixer.CurrentAudibleVolume(source.voice()), 0.0F);

    listener.SetEnabled(true);
    EXPECT_FLOAT_EQ(mixer.CurrentAudibleVolume(source.voice()), 0.5F);

    // A listener's object going away takes its ears with it.
    world.DestroyImmediate(listener.gameObject());
    EXPECT_EQ(mixer.listenerCount(), 0);
    EXPECT_FLOAT_EQ(mixer.CurrentAudibleVolume(source.voice()), 0.0F);
}

TEST_F(AudioSourceTest, AnInactiveObjectStopsItsSourceAndASourceWithoutAMixerStaysQuiet) {
    AudioSource& source = MakeSource("Sounds/engine", 1.0F, 1.0F, true);
    source.Play();
    // Nobody calls Stop here: deactivating the object alone has to end the voice, which as a loop
    // has no end of its own.
    source.gameObject().SetActive(false);
    EXPECT_TRUE(mixer.playing().empty());

    // This world has no audio server, so Play finds no mixer and must return without throwing or
    // claiming to play.
    World bare;
    auto& lonely = bare.CreateGameObject("Speaker").AddComponent<AudioSource>();
    lonely.clip = "Sounds/engine";
    lonely.Play();
    EXPECT_FALSE(lonely.isPlaying());
}

}  // namespace
}  // namespace engine::test
