#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// A developer's way to look at a screen without clicking there (screenshots, manual checks):
// opens it as the player would reach it, over the main screen.
class ScreenByName {
public:
    // The menu screens ("SettingsWindow", "LanguageWindow" and "GDPRWindow" over the settings)
    // and those the test screen opens (TestPlayWindow::kScreens).
    static std::vector<std::string> Names();
    // False, opening nothing, for a name not in Names().
    static bool Open(std::string_view name);
};

}  // namespace game
