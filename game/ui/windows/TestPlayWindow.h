#pragma once

#include <array>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/ui/Window.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// A developer window ("UI/Windows/TestPlayWindow") that opens the result and reward screens
// directly; in developer builds the main screen's reward buttons open it, and the command line
// (--screen) in any build. Each button
// closes it first. The chests screen gets three fresh keys and a new grid, the offline screen a
// random amount, the daily screen the game's calendar (switched off, the button logs that).
class TestPlayWindow final : public ParameterlessWindow {
public:
    static constexpr int kTestKeys = 3;
    static constexpr int kMaxOfflineCoins = 299;

    void OnInit() override;

    void ShowLose();
    void ShowWin();
    void ShowChests();
    void ShowOffline();
    void ShowDaily();
    // The market screen, as the main screen's shop button opens it.
    void ShowMarket();

    // The first item of the level reward's record, offered as if its bar were full.
    static void ShowItemReward();

    // Shows the window named, as a developer asks on the command line: this one, or a screen
    // its buttons open ("WinWindow", "LoseWindow", "ChestsWindow", "OfflineWindow",
    // "DailyWindow", "ItemRewardWindow"). False for any other name.
    static bool OpenScreen(std::string_view name);
    static constexpr std::array<std::string_view, 7> kScreens = {
        "TestPlayWindow", "WinWindow",   "LoseWindow",      "ChestsWindow",
        "OfflineWindow",  "DailyWindow", "ItemRewardWindow"};

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Ref<engine::Button> loseButton;
    engine::Ref<engine::Button> winButton;
    engine::Ref<engine::Button> chestWindow;
    engine::Ref<engine::Button> offline;
    engine::Ref<engine::Button> daily;
    engine::Ref<engine::Button> market;
};

}  // namespace game
