#pragma once

namespace engine {
class Preferences;
}

namespace game {

// The player's sound and haptics switches as the preferences keep them: 1 for on, 0 for off,
// under the keys GameSettings writes. Read here so that Sound and Vibration, which sit below
// the game settings, obey the same stored values.
class SoundSwitches {
public:
    static constexpr const char* SOUND_KEY = "sound_status";
    static constexpr const char* VIBRATION_KEY = "vibration_status";

    // On unless stored as 0. As on a first launch, both are on while either key is missing.
    static bool SoundIsActive(const engine::Preferences& preferences);
    static bool VibrationIsActive(const engine::Preferences& preferences);
};

}  // namespace game
