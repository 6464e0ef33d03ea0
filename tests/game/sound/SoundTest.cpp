// Sound: the catalogue's clips by name from the manager template, the first of equal names,
// disabled clips, missing names, random variations, packs, and muting through the listener,
// which silences without stopping.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioServer.h"
#include "engine/core/World.h"
#include "game/base/NullReferenceError.h"
#include "game/core/GameWorld.h"
#include "game/sound/Sound.h"
#include "game/sound/SoundSwitches.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::test::LogCapture;

// The two "hit" entries of the first pack differ in clip and volume, so a test can see which one a
// lookup chose. The second pack has a "hit" of its own and nothing else, which makes a pack switch
// visible both in what is found and in what is missing. The listener sits on the same object as
// the manager.
constexpr const char* kManager = R"({
  "name": "SoundsManager",
  "components": [
    { "type": "SoundsManager", "_content": { "Sounds": [
      { "Clips": [
        { "name": "hit", "clip": "Sounds/hit_a", "volume": 0.5 },
        { "name": "hit", "clip": "Sounds/hit_b", "volume": 0.9 },
        { "name": "off", "clip": "Sounds/off", "disabled": true },
        { "name": "music", "clip": "Sounds/music", "volume": 0.4, "loop": true },
        { "name": "step1", "clip": "Sounds/step1" },
        { "name": "step2", "clip": "Sounds/step2" },
        { "name": "step3", "clip": "Sounds/step3" }
      ] },
      { "Clips": [ { "name": "hit", "clip": "Sounds/hit_other", "pitch": 1.5 } ] }
    ] } },
    { "type": "AudioListener" }
  ]
})";

// A game world over resources holding only the test's manager template.
class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        _dir.Write("Main/SoundsManager.json", kManager);
        game::GameWorldOptions options;
        options.resourcesDir = _dir.path();
        _game = std::make_unique<game::GameWorld>(options);
    }

    engine::World& world() { return _game->world(); }
    // The cast to a reference throws std::bad_cast if the game world runs on another audio server,
    // so a wrong set-up fails loudly.
    engine::NullAudioServer& mixer() {
        return dynamic_cast<engine::NullAudioServer&>(_game->audio());
    }
    // Valid only after something has been played, as back() on an empty list is undefined.
    const engine::PlayedClip& last() { return mixer().played().back(); }
    // Takes the first clip with the name, the same choice the lookups in Sound make. The voice
    // changes with each Play, so fetch it again afterwards.
    engine::AudioVoice VoiceOf(const std::string& name) {
        for (game::SoundClip& clip : game::Sound::Manager()->Clips()) {
            if (clip.name == name) {
                return clip.Source->voice();
            }
        }
        // No clip has the name.
        return 0;
    }

    // Declared before the game, so the resource folder is still there while the game world is
    // being destroyed.
    test_support::TempDir _dir;
    std::unique_ptr<game::GameWorld> _game;
};

TEST_F(SoundTest, BeforeInitEveryOperationSaysTheManagerIsNotLoaded) {
    EXPECT_EQ(game::Sound::Manager(), nullptr);
    EXPECT_THROW(game::Sound::Play("hit"), game::NullReferenceError);
    EXPECT_THROW(game::Sound::StopAll(), game::NullReferenceError);
    EXPECT_THROW(game::Sound::PlayRandomBySuffix("step", 3), game::NullReferenceError);
}

TEST_F(SoundTest, InitMakesOneSourcePerClipOfEveryPackAndTheOnlyListener) {
    // Stands for a listener that a scene's camera brought along. The Ref turns false once its
    // component is destroyed, which is checked further down.
    const engine::Ref<engine::AudioListener> stray =
        world().CreateGameObject("Main Camera").AddComponent<engine::AudioListener>();
    ASSERT_EQ(mixer().listenerCount(), 1);
    game::Sound::Init();
    game::SoundsManager* manager = game::Sound::Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(world().IsPersistent(manager->gameObject()));
    std::vector<engine::AudioSource*> sources;
    manager->gameObject().GetComponents(sources);
    EXPECT_EQ(sources.size(), 8U) << "seven clips in the first pack, one in the second";
    EXPECT_EQ(game::Sound::Listener(), manager->GetComponent<engine::AudioListener>());
    // Two enabled listeners must not coexist even for the rest of this frame. The stray one is
    // therefore disabled at once, although its destruction waits for the step.
    EXPECT_EQ(mixer().listenerCount(), 1) << "the stray listener is off at once";
    world().Step(1.0F / 60);
    EXPECT_FALSE(stray) << "destroyed at the end of the frame";
    EXPECT_EQ(world().FindObjectsOfType<engine::AudioListener>().size(), 1U);
    EXPECT_FALSE(game::Sound::IsMuted());
    // A second Init keeps the manager and its listener.
    game::Sound::Init();
    // The step gives any destruction queued by the second Init the chance to happen before the
    // checks.
    world().Step(1.0F / 60);
    EXPECT_EQ(game::Sound::Manager(), manager);
    EXPECT_EQ(mixer().listenerCount(), 1);
    // Sources wait to be asked.
    EXPECT_TRUE(mixer().played().empty());
}

TEST_F(SoundTest, LookupsTakeTheFirstClipOfANameAndADisabledClipStaysSilent) {
    game::Sound::Init();
    game::Sound::Play("hit");
    ASSERT_EQ(mixer().played().size(), 1U);
    EXPECT_EQ(last().clip, "Sounds/hit_a");
    // 0.5 belongs to the first "hit"; the second would give 0.9.
    EXPECT_FLOAT_EQ(last().audibleVolume, 0.5F);
    EXPECT_FLOAT_EQ(game::Sound::GetVolume("hit"), 0.5F);
    EXPECT_TRUE(game::Sound::IsPlaying("hit"));

    // Changes the source that is already playing, while GetVolume keeps answering with the value
    // from the template.
    game::Sound::SetVolume("hit", 0.25F);
    EXPECT_FLOAT_EQ(mixer().CurrentAudibleVolume(VoiceOf("hit")), 0.25F);
    EXPECT_FLOAT_EQ(game::Sound::GetVolume("hit"), 0.5F) << "the configured volume stays";
    game::Sound::SetPitch("hit", 2.0F);
    EXPECT_FLOAT_EQ(mixer().CurrentPitch(VoiceOf("hit")), 2.0F);

    EXPECT_NO_THROW(game::Sound::Play("off"));
    // The count stays at 1, so a disabled clip is accepted without an error but never reaches the
    // mixer.
    EXPECT_EQ(mixer().played().size(), 1U);
    EXPECT_FALSE(game::Sound::IsPlaying("off"));

    // Playing again starts from the start.
    const engine::AudioVoice before = VoiceOf("hit");
    game::Sound::Play("hit");
    // A new voice replaces the old one, so the same clip does not overlap with itself.
    EXPECT_NE(VoiceOf("hit"), before);
    EXPECT_FALSE(mixer().IsPlaying(before));
}

TEST_F(SoundTest, AMissingNameIsAnErrorEverywhereButStopWhichOnlyWarns) {
    game::Sound::Init();
    // Runs the call and compares the whole message. Only std::invalid_argument is caught, so any
    // other exception escapes and fails the test as well.
    const auto expectMissing = [](const std::function<void()>& call, const char* what,
                                  const char* message = "Sound nope not found!") {
        try {
            call();
            ADD_FAILURE() << what << " accepted a missing name";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), message) << what;
        }
    };
    expectMissing([] { game::Sound::Play("nope"); }, "Play");
    expectMissing([] { game::Sound::IsPlaying("nope"); }, "IsPlaying");
    expectMissing([] { game::Sound::SetPitch("nope", 1.0F); }, "SetPitch");
    expectMissing([] { game::Sound::GetVolume("nope"); }, "GetVolume");
    expectMissing([] { game::Sound::SetVolume("nope", 1.0F); }, "SetVolume");
    // Names are matched with their case: "hit" exists, "Hit" does not.
    expectMissing([] { game::Sound::Play("Hit"); }, "Play with another case",
                  "Sound Hit not found!");
    try {
        game::Sound::SetVolume(nullptr, 0.5F);
        ADD_FAILURE() << "SetVolume took no clip";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Sound not found!");
    }
    try {
        // With a count of 2 the only suffix that can be drawn is 1, which makes the name in the
        // message predictable.
        game::Sound::PlayRandomBySuffix("nope", 2);
        ADD_FAILURE() << "PlayRandomBySuffix accepted a missing name";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Sound nope1 not found!") << "the full suffixed name";
    }

    LogCapture log;
    // Something has to be playing, to show that stopping an unknown name leaves the other sounds
    // alone.
    game::Sound::Play("music");
    EXPECT_NO_THROW(game::Sound::Stop("nope"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sound nope not found!"));
    EXPECT_TRUE(game::Sound::IsPlaying("music")) << "a missing name stops nothing else";
    EXPECT_EQ(mixer().played().size(), 1U);
}

// The count is an exclusive upper end: 4 draws from step1, step2 and step3.
TEST_F(SoundTest, RandomVariationsDrawFromOneToOneBelowTheCount) {
    game::Sound::Init();
    std::set<std::string> heard;
    // With even draws, the chance that a given one of the three never comes up is (2/3)^200, about
    // 6e-36, so the test is not flaky in practice.
    for (int i = 0; i < 200; ++i) {
        game::Sound::PlayRandomBySuffix("step", 4);
        heard.insert(last().clip);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"Sounds/step1", "Sounds/step2", "Sounds/step3"}));
    // A count of 2 leaves only 1 to draw, and anything lower falls back to 1 instead of failing on
    // an empty range.
    for (int count : {2, 1, 0, -3}) {
        game::Sound::PlayRandomBySuffix("step", count);
        EXPECT_EQ(last().clip, "Sounds/step1") << count;
    }
}

TEST_F(SoundTest, MuteSilencesEveryVoiceWithoutStoppingItAndUnmuteLetsThemBeHeard) {
    game::Sound::Init();
    game::Sound::Play("music");
    game::Sound::Play("step2");
    const engine::AudioVoice music = VoiceOf("music");
    EXPECT_FLOAT_EQ(mixer().CurrentAudibleVolume(music), 0.4F);

    game::Sound::Mute();
    EXPECT_TRUE(game::Sound::IsMuted());
    // Muting works by disabling the listener, so the sources keep their state and no volumes have
    // to be remembered.
    EXPECT_FALSE(game::Sound::Listener()->enabled());
    EXPECT_TRUE(game::Sound::IsPlaying("music"));
    EXPECT_TRUE(game::Sound::IsPlaying("step2"));
    EXPECT_FLOAT_EQ(mixer().CurrentAudibleVolume(music), 0.0F);
    // A sound started while muted still gets a voice; it is just inaudible until Unmute, where it
    // is heard at its own 0.5.
    game::Sound::Play("hit");
    EXPECT_FLOAT_EQ(last().audibleVolume, 0.0F) << "a muted game plays nothing audible";

    game::Sound::Unmute();
    EXPECT_TRUE(game::Sound::Listener()->enabled());
    EXPECT_FLOAT_EQ(mixer().CurrentAudibleVolume(music), 0.4F);
    EXPECT_FLOAT_EQ(mixer().CurrentAudibleVolume(VoiceOf("hit")), 0.5F);

    game::Sound::StopAll();
    EXPECT_TRUE(mixer().playing().empty());
}

TEST_F(SoundTest, APackSwitchChangesWhatNamesFindAndABadPackFailsTheNextLookup) {
    game::Sound::Init();
    // Packs are indexed from 0, so this selects the second one.
    game::Sound::Manager()->SetSoundPack(1);
    game::Sound::Play("hit");
    EXPECT_EQ(last().clip, "Sounds/hit_other");
    EXPECT_FLOAT_EQ(last().pitch, 1.5F);
    // "music" exists only in the first pack, and a lookup does not fall back to it.
    EXPECT_THROW(game::Sound::Play("music"), std::invalid_argument);
    // The bad index is accepted here and only the next lookup throws, so the error shows up away
    // from its cause.
    game::Sound::Manager()->SetSoundPack(7);
    EXPECT_THROW(game::Sound::Play("hit"), std::out_of_range);
}

// The sounds the game names: those of its code, and every "_sound" a shipped template gives a
// feedback player (a typo there would raise mid-race).
std::set<std::string> SoundNamesTheTemplatesPlay() {
    // Names that come from code rather than from a template, so the search below would not find
    // them. A new one has to be added by hand.
    std::set<std::string> names{"coins_collect", "window_open", "window_close"};
    // Group 1 is the text between the quotes. It needs at least one character, so a player with an
    // empty name is skipped. The raw string has its own delimiter because the pattern itself
    // contains a parenthesis followed by a quote.
    const std::regex field(R"re("_sound"\s*:\s*"([^"]+)")re");
    const auto root = std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // The iterator refers to text without copying it, so text has to outlive the loop. The
        // default-constructed end marks the finish.
        for (std::sregex_iterator m(text.begin(), text.end(), field), end; m != end; ++m) {
            names.insert((*m)[1].str());
        }
    }
    return names;
}

TEST(ShippedSoundsTest, TheShippedManagerLoadsInAGameWorldAndEveryClipWasSynthesised) {
    game::GameWorldOptions options;
    options.resourcesDir = std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
    game::GameWorld game(options);
    // Started before Init, so errors logged while the manager loads are counted.
    LogCapture log;
    game::Sound::Init();
    ASSERT_NE(game::Sound::Manager(), nullptr);
    EXPECT_EQ(log.CountErrors(), 0U);
    auto& mixer = dynamic_cast<engine::NullAudioServer&>(game.audio());
    for (const std::string& name : SoundNamesTheTemplatesPlay()) {
        // Throws for a name the manager does not have, so a misspelt name in a template fails the
        // test here.
        game::Sound::Play(name);
        EXPECT_GT(mixer.played().back().audibleVolume, 0.0F) << name;
    }
    // Goes through the manager's clips rather than the names played above, so a clip no template
    // uses needs its file too. "Sounds/hit_a", for example, would be looked up as
    // resources/Sounds/hit_a.wav in the build directory.
    for (const game::SoundClip& clip : game::Sound::Manager()->Clips()) {
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VARNOLT_BINARY_DIR) /
                                            "resources" / (clip.clip + ".wav")))
            << clip.clip << " is not made by the build";
    }
}

}  // namespace
