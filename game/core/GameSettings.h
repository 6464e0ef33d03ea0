#pragma once

#include <memory>

#include "game/autogen/ConfRecords.h"
#include "game/core/LevelSettings.h"
#include "game/economy/BuffSettings.h"
#include "game/sound/SoundSwitches.h"

namespace game {

// The game-wide settings: the level and buff catalogues (built once at start-up from their
// records) and the player's sound and haptics switches, kept in the preferences as 1 (on) or
// 0 (off). Each world keeps its own; the records must outlive the catalogues built on them.
class GameSettings {
public:
    static constexpr const char* VIBRATION_KEY = SoundSwitches::VIBRATION_KEY;
    static constexpr const char* SOUND_KEY = SoundSwitches::SOUND_KEY;

    // Builds both catalogues (a default order naming a tutorial level raises, as LevelSettings
    // does), then LoadPlayerSettings().
    static void Load(const ConfGameLevels& levelsConfig, const ConfGameBuffs& buffsConfig);
    // A launch that finds either key missing turns both switches on and stores 1 under both.
    static void LoadPlayerSettings();
    static void VibrationToggle();
    // Also mutes or unmutes all sound, when the sound manager is up.
    static void SoundToggle();

    // NullReferenceError before Load.
    static const LevelSettings& Levels();
    static const BuffSettings& Buffs();
    static bool IsLoaded();

    static bool VibrationIsActive();
    static bool SoundIsActive();

private:
    struct State {
        std::unique_ptr<LevelSettings> levels;
        std::unique_ptr<BuffSettings> buffs;
        bool vibrationIsActive = true;
        bool soundIsActive = true;
    };
    static State& state();
};

}  // namespace game
