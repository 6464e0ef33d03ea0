/*
 * Checks how the sound and vibration switches are loaded from preferences, toggled and stored
 * again. The parameterised cases write the two keys into a bare engine world, run the static
 * loader, then compare both the switches and what the keys hold afterwards. The toggle tests start
 * a whole game instead, because they also look at whether sound is really muted, and one of them
 * restarts the game over the same data directory.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GameFixture.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/core/GameSettings.h"
#include "game/sound/Sound.h"

namespace {

struct SwitchCase {
    const char* name;
    std::optional<int> vibration;  // none: the key is missing
    std::optional<int> sound;
    bool vibrationOn;
    bool soundOn;
    int storedVibration;  // what the keys hold afterwards
    int storedSound;
};

class PlayerSettingsTest : public ::testing::TestWithParam<SwitchCase> {
protected:
    engine::World world;
};

TEST_P(PlayerSettingsTest, SwitchesComeFromBothKeysOrBothTurnOn) {
    const SwitchCase& c = GetParam();
    engine::Preferences& prefs = world.preferences();
    // A key is written only when the case gives a value, so an empty optional really leaves it
    // missing, which differs from a stored 0.
    if (c.vibration) {
        prefs.SetInt("vibration_status", *c.vibration);
    }
    if (c.sound) {
        prefs.SetInt("sound_status", *c.sound);
    }
    game::GameSettings::LoadPlayerSettings();
    EXPECT_EQ(game::GameSettings::VibrationIsActive(), c.vibrationOn);
    EXPECT_EQ(game::GameSettings::SoundIsActive(), c.soundOn);
    // The fallback of -1 tells a key that was never written from one that holds 0.
    EXPECT_EQ(prefs.GetInt("vibration_status", -1), c.storedVibration);
    EXPECT_EQ(prefs.GetInt("sound_status", -1), c.storedSound);
}

// One missing key resets both: with vibration stored as 0 and no sound key, both switches turn on
// and both keys become 1. With both present the raw numbers stay, so 7 and -3 read as on and are
// not rewritten to 1.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerSettingsTest,
                         ::testing::Values(SwitchCase{"FirstLaunch", {}, {}, true, true, 1, 1},
                                           SwitchCase{
                                               "OnlyVibrationStored", 0, {}, true, true, 1, 1},
                                           SwitchCase{"OnlySoundStored", {}, 0, true, true, 1, 1},
                                           SwitchCase{"SoundOff", 1, 0, true, false, 1, 0},
                                           SwitchCase{"VibrationOff", 0, 1, false, true, 0, 1},
                                           SwitchCase{"AnyNonZeroIsOn", 7, -3, true, true, 7, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

class SoundToggleTest : public core_test::GameFixture {};

// The data directory is new, so both keys are missing at start and sound begins switched on.
TEST_F(SoundToggleTest, TwiceRestoresTheSwitchStoresItAndLeavesSoundUnmuted) {
    Start(false);
    engine::Preferences& prefs = world().preferences();
    ASSERT_TRUE(game::GameSettings::SoundIsActive());
    game::GameSettings::SoundToggle();
    EXPECT_FALSE(game::GameSettings::SoundIsActive());
    EXPECT_EQ(prefs.GetInt("sound_status", -1), 0);
    EXPECT_TRUE(game::Sound::IsMuted());
    game::GameSettings::SoundToggle();
    EXPECT_TRUE(game::GameSettings::SoundIsActive());
    EXPECT_EQ(prefs.GetInt("sound_status", -1), 1);
    EXPECT_FALSE(game::Sound::IsMuted());
    game::GameSettings::VibrationToggle();
    EXPECT_FALSE(game::GameSettings::VibrationIsActive());
    EXPECT_EQ(prefs.GetInt("vibration_status", -1), 0);
}

TEST_F(SoundToggleTest, AStoredSoundOffStartsTheGameMuted) {
    Start(false);
    world().preferences().SetInt("sound_status", 0);
    // The value must outlive this world: Stop quits and destroys it, and the next Start reads the
    // same data directory.
    Stop();
    Start(false);
    EXPECT_FALSE(game::GameSettings::SoundIsActive());
    EXPECT_TRUE(game::Sound::IsMuted());
}

}  // namespace
