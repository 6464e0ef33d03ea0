#include "game/ui/windows/TestPlayWindow.h"

#include <string>

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "game/economy/ChestsGenerator.h"
#include "game/persist/Save.h"
#include "game/ui/UI.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/ui/windows/market/MarketUI.h"
#include "game/util/Log.h"

namespace game {

void TestPlayWindow::Describe(engine::TypeBuilder& t) {
    t.Field("loseButton", &TestPlayWindow::loseButton)
        .Field("winButton", &TestPlayWindow::winButton)
        .Field("chestWindow", &TestPlayWindow::chestWindow)
        .Field("offline", &TestPlayWindow::offline)
        .Field("daily", &TestPlayWindow::daily)
        .Field("market", &TestPlayWindow::market);
}

void TestPlayWindow::OnInit() {
    const auto wire = [this](const engine::Ref<engine::Button>& button,
                             void (TestPlayWindow::*action)()) {
        if (engine::Button* b = button.get()) {
            b->onClick.Subscribe(*this, [this, action] {
                Close();
                (this->*action)();
            });
        }
    };
    wire(loseButton, &TestPlayWindow::ShowLose);
    wire(winButton, &TestPlayWindow::ShowWin);
    wire(chestWindow, &TestPlayWindow::ShowChests);
    wire(offline, &TestPlayWindow::ShowOffline);
    wire(daily, &TestPlayWindow::ShowDaily);
    wire(market, &TestPlayWindow::ShowMarket);
}

void TestPlayWindow::ShowLose() {
    UI::ShowWindow<LoseWindow>();
}

void TestPlayWindow::ShowWin() {
    UI::ShowWindow<WinWindow>();
}

void TestPlayWindow::ShowChests() {
    Inventory& inventory = Save::Inventory();
    inventory.RemoveConsumableItem(EnumConsumable::KEY,
                                   inventory.GetConsumableItemAmount(EnumConsumable::KEY));
    inventory.AddConsumableItem(EnumConsumable::KEY, kTestKeys);
    const ChestsGenerator generator;
    Log::Info("The chests screen is not in this build yet (" +
              std::to_string(generator.Rewards().size()) + " chests generated)");
}

void TestPlayWindow::ShowOffline() {
    const int coins = world().random().Range(0, kMaxOfflineCoins + 1);
    Log::Info("The offline reward screen is not in this build yet (" + std::to_string(coins) +
              " coins)");
}

void TestPlayWindow::ShowMarket() {
    MarketUI::ShowShop();
}

void TestPlayWindow::ShowDaily() {
    Log::Info("The daily reward screen is not in this build yet");
}

}  // namespace game
