#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/ui/Window.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// A developer window ("UI/Windows/TestPlayWindow") that opens the result and reward screens
// directly; nothing in the game opens it. Each button closes it first. The chests, offline
// and daily screens are not in the game yet: their buttons prepare what those screens would
// get (three fresh keys, a random offline amount) and log that the screen is missing.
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
