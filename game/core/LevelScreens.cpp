#include "game/core/LevelScreens.h"

#include "game/ui/UI.h"

namespace game {

bool LevelScreens::Up() {
    return UI::HasController();
}

void LevelScreens::ShowRace(Character& /*player*/) {
    if (!Up()) {
        return;
    }
}

void LevelScreens::CloseProgress() {
    if (!Up()) {
        return;
    }
}

void LevelScreens::ShowWin() {
    if (!Up()) {
        return;
    }
}

void LevelScreens::ShowLose() {
    if (!Up()) {
        return;
    }
}

void LevelScreens::CloseSwitch() {
    if (!Up()) {
        return;
    }
}

void LevelScreens::ShowMain() {
    if (!Up()) {
        return;
    }
}

void LevelScreens::HideVisibleStack() {
    if (Up()) {
        UI::HideVisibleStack();
    }
}

}  // namespace game
