/*
 * Opens one of the settings screens from its text name. Names lists what Open accepts, so the two
 * must change together.
 */
#include "game/ui/windows/settings/ScreenByName.h"

#include "game/ui/UI.h"
#include "game/ui/windows/settings/GDPRWindow.h"
#include "game/ui/windows/settings/LanguageWindow.h"
#include "game/ui/windows/settings/SettingsWindow.h"

namespace game {

std::vector<std::string> ScreenByName::Names() {
    return {"SettingsWindow", "LanguageWindow", "GDPRWindow"};
}

bool ScreenByName::Open(std::string_view name) {
    if (name == "SettingsWindow") {
        UI::ShowWindow<SettingsWindow>();
    } else if (name == "LanguageWindow") {
        // The language and information screens are reached through a settings window shown first,
        // the same way the player gets to them.
        UI::ShowWindow<SettingsWindow>()->OpenLanguageWindow();
    } else if (name == "GDPRWindow") {
        UI::ShowWindow<SettingsWindow>()->OpenInformationWindow();
    } else {
        return false;
    }
    return true;
}

}  // namespace game
