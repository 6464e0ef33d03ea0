/*
 * Maps a screen's name to the call that opens it. The settings names are handled here and all
 * others go to TestPlayWindow, so a new name has to be added both to the list and to the branch
 * that opens it.
 */
#include "game/ui/windows/ScreenByName.h"

#include "game/ui/UI.h"
#include "game/ui/windows/TestPlayWindow.h"
#include "game/ui/windows/settings/GDPRWindow.h"
#include "game/ui/windows/settings/LanguageWindow.h"
#include "game/ui/windows/settings/SettingsWindow.h"

namespace game {

std::vector<std::string> ScreenByName::Names() {
    std::vector<std::string> names{"SettingsWindow", "LanguageWindow", "GDPRWindow"};
    names.insert(names.end(), TestPlayWindow::kScreens.begin(), TestPlayWindow::kScreens.end());
    return names;
}

bool ScreenByName::Open(std::string_view name) {
    if (name == "SettingsWindow") {
        UI::ShowWindow<SettingsWindow>();
    } else if (name == "LanguageWindow") {
        // The settings window opens the language window, so it is shown first.
        UI::ShowWindow<SettingsWindow>()->OpenLanguageWindow();
    } else if (name == "GDPRWindow") {
        UI::ShowWindow<SettingsWindow>()->OpenInformationWindow();
    } else {
        return TestPlayWindow::OpenScreen(name);
    }
    return true;
}

}  // namespace game
