#pragma once

namespace game {

class Character;

// The level flow's screens as the level opens and closes them. Each call does nothing while
// the window framework is down (a headless race, a test of the level alone).
class LevelScreens {
public:
    static bool Up();

    // The switch screen for the player's racer, then the level progress screen.
    static void ShowRace(Character& player);
    static void CloseProgress();
    static void ShowWin();
    static void ShowLose();
    // Gets the switch screen first when it does not exist yet, as closing needs one.
    static void CloseSwitch();
    // The main screen, then the coin counter synchronised with every coin source at once.
    static void ShowMain();
    static void HideVisibleStack();
};

}  // namespace game
