#pragma once

namespace game {

// What the back action (Escape, a pad's back button) does on the menus: the settings, language
// and information screens and any window a background click may close are closed; on the main
// screen it opens the settings. Anything else (a race, a result screen) keeps its own rules and
// is left alone.
class BackNavigation {
public:
    static void OnBack();
};

}  // namespace game
