/*
 * Puts a check of the window controller in front of the calls into the UI, so the level flow can
 * call these methods without asking first. It keeps no state of its own: windows are reached by
 * their type on each call.
 */
#include "game/core/LevelScreens.h"

#include "game/race/Character.h"
#include "game/ui/UI.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/LevelProgressWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/MainWindow.h"
#include "game/ui/windows/SwitchWindow.h"
#include "game/ui/windows/WinWindow.h"

namespace game {

bool LevelScreens::Up() {
    return UI::HasController();
}

void LevelScreens::ShowRace(Character& player) {
    if (!Up()) {
        return;
    }
    UI::ShowWindow<SwitchWindow>(static_cast<const Character&>(player));
    UI::ShowWindow<LevelProgressWindow>();
}

void LevelScreens::CloseProgress() {
    if (Up()) {
        UI::CloseWindow<LevelProgressWindow>();
    }
}

void LevelScreens::ShowWin() {
    if (Up()) {
        UI::ShowWindow<WinWindow>();
    }
}

void LevelScreens::ShowLose() {
    if (Up()) {
        UI::ShowWindow<LoseWindow>();
    }
}

void LevelScreens::CloseSwitch() {
    if (!Up()) {
        return;
    }
    // A null window is allowed for, in which case there is nothing to close.
    if (SwitchWindow* window = UI::GetOrCreateWindow<SwitchWindow>()) {
        window->Close();
    }
}

void LevelScreens::ShowMain() {
    if (!Up()) {
        return;
    }
    UI::ShowWindow<MainWindow>();
    if (CoinsCounterWindow* counter = UI::GetOrCreateWindow<CoinsCounterWindow>()) {
        // Synchronised before Show, so the counter does not open on amounts from an earlier time.
        counter->SyncCoinsCounter(SyncCoinsTextType::ALL, true);
        counter->Show();
    }
}

void LevelScreens::HideVisibleStack() {
    if (Up()) {
        UI::HideVisibleStack();
    }
}

}  // namespace game
