/*
 * Holds the level and buff catalogues and the two player switches in a State local to the current
 * world. A toggle flips the value in that state and writes it to the preferences, from which
 * LoadPlayerSettings reads it at the next launch. Load has to run before Levels() or Buffs(),
 * which throw otherwise, while the switches can be read earlier and are then on.
 */
#include "game/core/GameSettings.h"

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/base/NullReferenceError.h"
#include "game/sound/Sound.h"

namespace game {

namespace {

engine::Preferences& Prefs() {
    return engine::World::Current().preferences();
}

void Store(const char* key, bool on) {
    Prefs().SetInt(key, on ? 1 : 0);
}

}  // namespace

GameSettings::State& GameSettings::state() {
    return engine::World::Current().Local<State>();
}

void GameSettings::Load(const ConfGameLevels& levelsConfig, const ConfGameBuffs& buffsConfig) {
    State& s = state();
    // Loading again frees the previous catalogues, so references from Levels() or Buffs() must not
    // be kept across a second Load.
    s.levels = std::make_unique<LevelSettings>(levelsConfig);
    s.buffs = std::make_unique<BuffSettings>(buffsConfig);
    LoadPlayerSettings();
}

void GameSettings::LoadPlayerSettings() {
    State& s = state();
    const engine::Preferences& prefs = Prefs();
    // The two keys count as a pair: a stored sound switch of 0 is overwritten with 1 when the
    // vibration key is missing.
    if (!prefs.HasKey(VIBRATION_KEY) || !prefs.HasKey(SOUND_KEY)) {
        s.vibrationIsActive = true;
        s.soundIsActive = true;
        Store(VIBRATION_KEY, true);
        Store(SOUND_KEY, true);
        return;
    }
    // Any value other than 0 reads as on.
    s.vibrationIsActive = prefs.GetInt(VIBRATION_KEY) != 0;
    s.soundIsActive = prefs.GetInt(SOUND_KEY) != 0;
}

void GameSettings::VibrationToggle() {
    State& s = state();
    s.vibrationIsActive = !s.vibrationIsActive;
    Store(VIBRATION_KEY, s.vibrationIsActive);
}

void GameSettings::SoundToggle() {
    State& s = state();
    s.soundIsActive = !s.soundIsActive;
    Store(SOUND_KEY, s.soundIsActive);
    // The settings screen may be opened before the sound manager exists (tests, tools): the
    // stored switch is what Sound::Init reads then.
    if (Sound::Manager() == nullptr) {
        return;
    }
    if (s.soundIsActive) {
        Sound::Unmute();
    } else {
        Sound::Mute();
    }
}

const LevelSettings& GameSettings::Levels() {
    // Throwing here gives the caller a named error instead of a null dereference.
    const State& s = state();
    if (!s.levels) {
        throw NullReferenceError("The game settings are not loaded");
    }
    return *s.levels;
}

const BuffSettings& GameSettings::Buffs() {
    const State& s = state();
    if (!s.buffs) {
        throw NullReferenceError("The game settings are not loaded");
    }
    return *s.buffs;
}

bool GameSettings::IsLoaded() {
    return state().levels != nullptr;
}

bool GameSettings::VibrationIsActive() {
    return state().vibrationIsActive;
}

bool GameSettings::SoundIsActive() {
    return state().soundIsActive;
}

}  // namespace game
