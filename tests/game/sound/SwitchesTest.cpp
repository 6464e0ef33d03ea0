// The player's switches: sound off mutes at start, vibration off or no haptics skips every
// haptic, and both survive a restart over the same preferences file.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/NullAudioServer.h"
#include "engine/haptics/NullHapticsServer.h"
#include "engine/platform/Preferences.h"
#include "game/core/GameWorld.h"
#include "game/sound/Sound.h"
#include "game/sound/SoundSwitches.h"
#include "game/sound/Vibration.h"
#include "tests/support/TempDir.h"

namespace {

using Kind = engine::PlayedHaptic::Kind;

// Paths point into the given directory, so two games built one after the other over the same
// TempDir share one set of stored preferences, while resources come from the source tree. The
// caller owns the world and decides when it ends.
std::unique_ptr<game::GameWorld> GameIn(const test_support::TempDir& dir) {
    game::GameWorldOptions options;
    options.resourcesDir = std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
    options.paths = engine::Paths::InDirectory(dir.path());
    return std::make_unique<game::GameWorld>(options);
}

// The order is fixed because tests index the recorded haptics by it: 0 to 2 are impacts, 3 to 5
// notifications, 6 the custom haptic and 7 and 8 the two stops. A new call changes the count of 9
// that the tests compare with.
void CallEveryVibration() {
    game::Vibration::VibrateLight();
    game::Vibration::VibrateMedium();
    game::Vibration::VibrateHeavy();
    game::Vibration::VibrateSuccess();
    game::Vibration::VibrateWarning();
    game::Vibration::VibrateFailure();
    game::Vibration::VibrateCustom(0.7F, 0.2F, 1.5F);
    game::Vibration::StopContinuousHaptic();
    game::Vibration::StopAllHaptics();
}

// Neither stored value counts until both keys exist: with sound stored as 0 and vibration absent,
// both switches still read as on. Once both are there, each one follows its own value.
TEST(SoundSwitchesTest, BothAreOnUntilBothAreStoredAndAnyNonZeroValueIsOn) {
    // An empty optional means the key is not stored at all, which must stay distinct from a stored
    // 0.
    struct Case {
        const char* label;
        std::optional<int> sound;
        std::optional<int> vibration;
        bool soundOn;
        bool vibrationOn;
    };
    const Case cases[] = {
        {"first launch", std::nullopt, std::nullopt, true, true},
        {"only sound stored", 0, std::nullopt, true, true},
        {"only vibration stored", std::nullopt, 0, true, true},
        {"both off", 0, 0, false, false},
        {"sound off", 0, 1, false, true},
        {"any non-zero is on", 7, -1, true, true},
    };
    for (const Case& c : cases) {
        // New preferences for each case, so that a key stored by one row cannot complete the pair
        // for the next.
        engine::Preferences prefs;
        if (c.sound) {
            prefs.SetInt(game::SoundSwitches::SOUND_KEY, *c.sound);
        }
        if (c.vibration) {
            prefs.SetInt(game::SoundSwitches::VIBRATION_KEY, *c.vibration);
        }
        EXPECT_EQ(game::SoundSwitches::SoundIsActive(prefs), c.soundOn) << c.label;
        EXPECT_EQ(game::SoundSwitches::VibrationIsActive(prefs), c.vibrationOn) << c.label;
    }
}

TEST(VibrationTest, EachCallPlaysItsHapticWhileOnAndNothingWhileOffOrUnsupported) {
    test_support::TempDir dir;
    auto game = GameIn(dir);
    // A reference cast throws std::bad_cast if the world runs another haptics server, so the test
    // stops here rather than reading a wrong object.
    auto& haptics = dynamic_cast<engine::NullHapticsServer&>(game->haptics());
    EXPECT_TRUE(game::Vibration::VibrationOn());
    CallEveryVibration();
    std::vector<Kind> kinds;
    for (const engine::PlayedHaptic& h : haptics.played()) {
        kinds.push_back(h.kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Impact, Kind::Impact, Kind::Impact,
                                        Kind::Notification, Kind::Notification, Kind::Notification,
                                        Kind::Continuous, Kind::StopContinuous, Kind::StopAll}));
    // Stops the test on a shorter list, since the indexing below would run past its end.
    ASSERT_EQ(haptics.played().size(), 9U);
    EXPECT_EQ(haptics.played()[0].impact, engine::HapticImpact::Light);
    EXPECT_EQ(haptics.played()[2].impact, engine::HapticImpact::Heavy);
    EXPECT_EQ(haptics.played()[3].notification, engine::HapticNotification::Success);
    EXPECT_EQ(haptics.played()[5].notification, engine::HapticNotification::Failure);
    EXPECT_FLOAT_EQ(haptics.played()[6].intensity, 0.7F);
    EXPECT_FLOAT_EQ(haptics.played()[6].sharpness, 0.2F);
    EXPECT_FLOAT_EQ(haptics.played()[6].seconds, 1.5F);

    // The record is not cleared, so an unchanged count of 9 proves that the second round added
    // nothing.
    haptics.SetSupported(false);
    EXPECT_FALSE(game::Vibration::VibrationOn());
    CallEveryVibration();
    EXPECT_EQ(haptics.played().size(), 9U) << "a device without haptics is never called";

    // Support comes back first, which leaves the stored switch as the only reason for silence in
    // the last round.
    haptics.SetSupported(true);
    // Sound has to be stored too, although it stays on: vibration stored as 0 by itself would
    // still read as on.
    game->world().preferences().SetInt(game::SoundSwitches::SOUND_KEY, 1);
    game->world().preferences().SetInt(game::SoundSwitches::VIBRATION_KEY, 0);
    EXPECT_FALSE(game::Vibration::VibrationOn());
    CallEveryVibration();
    // Even a refused argument is never checked: the call returns first.
    game::Vibration::VibrateCustom(5.0F, 0.5F, -1.0F);
    EXPECT_EQ(haptics.played().size(), 9U) << "switched off, nothing reaches the haptics";
}

TEST(SwitchesRestartTest, StoredSwitchesSilenceTheNextGameOverTheSamePreferences) {
    test_support::TempDir dir;
    {
        // The inner block ends the first game before the second is built, so the second can know
        // the switches only through the preferences file.
        auto first = GameIn(dir);
        game::Sound::Init();
        EXPECT_FALSE(game::Sound::IsMuted()) << "a first launch has sound on";
        first->world().preferences().SetInt(game::SoundSwitches::SOUND_KEY, 0);
        first->world().preferences().SetInt(game::SoundSwitches::VIBRATION_KEY, 0);
    }  // the world keeps its preferences when it goes

    auto second = GameIn(dir);
    auto& mixer = dynamic_cast<engine::NullAudioServer&>(second->audio());
    auto& haptics = dynamic_cast<engine::NullHapticsServer&>(second->haptics());
    game::Sound::Init();
    EXPECT_TRUE(game::Sound::IsMuted());
    // A muted sound is still started and recorded, at audible volume 0. That is what lets Unmute
    // bring the same voice back further down.
    game::Sound::Play("coins_collect");
    EXPECT_FLOAT_EQ(mixer.played().back().audibleVolume, 0.0F);
    CallEveryVibration();
    EXPECT_TRUE(haptics.played().empty());

    // What the settings screen's toggle does: store the switch, then unmute.
    second->world().preferences().SetInt(game::SoundSwitches::SOUND_KEY, 1);
    game::Sound::Unmute();
    EXPECT_GT(mixer.CurrentAudibleVolume(mixer.played().back().voice), 0.0F)
        << "the coin still playing is heard again";
    // Ends the second game before the third reads the file. Vibration is still stored as 0 there,
    // so sound comes back on independently of it.
    second.reset();

    auto third = GameIn(dir);
    game::Sound::Init();
    EXPECT_FALSE(game::Sound::IsMuted());
}

}  // namespace
