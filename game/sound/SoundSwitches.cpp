/*
 * Reads the stored sound and vibration switches, which count only as a pair.
 */
#include "game/sound/SoundSwitches.h"

#include "engine/platform/Preferences.h"

namespace game {

namespace {

bool BothStored(const engine::Preferences& preferences) {
    return preferences.HasKey(SoundSwitches::SOUND_KEY) &&
           preferences.HasKey(SoundSwitches::VIBRATION_KEY);
}

}  // namespace

bool SoundSwitches::SoundIsActive(const engine::Preferences& preferences) {
    // With sound stored as 0 but no vibration key, the result is on. Once both keys exist, any
    // value but 0 means on.
    return !BothStored(preferences) || preferences.GetInt(SOUND_KEY) != 0;
}

bool SoundSwitches::VibrationIsActive(const engine::Preferences& preferences) {
    return !BothStored(preferences) || preferences.GetInt(VIBRATION_KEY) != 0;
}

}  // namespace game
