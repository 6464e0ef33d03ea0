#pragma once

namespace game {

// The player's sound and haptics switches as the settings screen reaches them. The switches
// live with the game settings, above the screens in the layer order, so the game root hands
// them down through this table when it has loaded them.
struct PlayerSwitchesTable {
    bool (*soundIsActive)() = nullptr;
    bool (*vibrationIsActive)() = nullptr;
    void (*soundToggle)() = nullptr;
    void (*vibrationToggle)() = nullptr;
};

// The current world's switches. Install is the game root's; the settings screen reads them.
// A world without a game root (a screen test, a tool) works on the stored switches directly:
// read from and written to the preferences the same way, muting the sound manager if any.
class PlayerSwitches {
public:
    // Throws std::invalid_argument for a table with an empty entry.
    static void Install(const PlayerSwitchesTable& table);
    static void Uninstall();
    static bool IsInstalled();

    static bool SoundIsActive();
    static bool VibrationIsActive();
    static void SoundToggle();
    static void VibrationToggle();

private:
    static const PlayerSwitchesTable& Table();
    static const PlayerSwitchesTable kStoredSwitches;
};

}  // namespace game
