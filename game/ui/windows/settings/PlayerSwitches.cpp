/*
 * Routes the settings screen's sound and vibration calls through a table of four functions.
 * Table() returns the current world's installed table, or kStoredSwitches when there is none, and
 * is asked anew on each call, so Install and Uninstall take effect at the next read or toggle. The
 * stored functions work on the preferences and, for sound, on the sound manager too.
 */
#include "game/ui/windows/settings/PlayerSwitches.h"

#include <optional>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/sound/Sound.h"
#include "game/sound/SoundSwitches.h"

namespace game {

namespace {

struct InstalledSwitches {
    std::optional<PlayerSwitchesTable> table;
};

InstalledSwitches& Installed() {
    return engine::World::Current().Local<InstalledSwitches>();
}

engine::Preferences& Prefs() {
    return engine::World::Current().preferences();
}

bool StoredSound() {
    return SoundSwitches::SoundIsActive(Prefs());
}

bool StoredVibration() {
    return SoundSwitches::VibrationIsActive(Prefs());
}

// Both keys are written, as a first launch writes them, so that one stored switch never
// leaves the other to read as on by default.
void StoreBoth(bool sound, bool vibration) {
    Prefs().SetInt(SoundSwitches::SOUND_KEY, sound ? 1 : 0);
    Prefs().SetInt(SoundSwitches::VIBRATION_KEY, vibration ? 1 : 0);
}

// With sound stored as 1 and vibration as 0, this writes 0 and 0 and mutes; the next call writes 1
// and 0 and unmutes. Without a sound manager only the preferences change.
void ToggleStoredSound() {
    const bool on = !StoredSound();
    StoreBoth(on, StoredVibration());
    if (Sound::Manager() != nullptr) {
        on ? Sound::Unmute() : Sound::Mute();
    }
}

void ToggleStoredVibration() {
    StoreBoth(StoredSound(), !StoredVibration());
}

}  // namespace

const PlayerSwitchesTable PlayerSwitches::kStoredSwitches{
    &StoredSound, &StoredVibration, &ToggleStoredSound, &ToggleStoredVibration};

void PlayerSwitches::Install(const PlayerSwitchesTable& table) {
    // Checked before the assignment, so a rejected table leaves the earlier one in force, and the
    // forwarding methods can call the entries without a null test.
    if (table.soundIsActive == nullptr || table.vibrationIsActive == nullptr ||
        table.soundToggle == nullptr || table.vibrationToggle == nullptr) {
        throw std::invalid_argument("Every entry of the player's switches must be given");
    }
    Installed().table = table;
}

void PlayerSwitches::Uninstall() {
    Installed().table.reset();
}

bool PlayerSwitches::IsInstalled() {
    return Installed().table.has_value();
}

const PlayerSwitchesTable& PlayerSwitches::Table() {
    const InstalledSwitches& installed = Installed();
    // The reference may point into the world's slot, so it must not be kept across Install or
    // Uninstall.
    return installed.table ? *installed.table : kStoredSwitches;
}

bool PlayerSwitches::SoundIsActive() {
    return Table().soundIsActive();
}

bool PlayerSwitches::VibrationIsActive() {
    return Table().vibrationIsActive();
}

void PlayerSwitches::SoundToggle() {
    Table().soundToggle();
}

void PlayerSwitches::VibrationToggle() {
    Table().vibrationToggle();
}

}  // namespace game
