/*
 * Opens the result, reward and market screens directly, from the window's own buttons or by name.
 * A button closes this window and then calls its Show method; OpenScreen calls the same methods
 * without a click. Screens that need data have it prepared first: keys and a new grid for the
 * chests, a random amount for the offline screen, the calendar for the daily one.
 */
#include "game/ui/windows/TestPlayWindow.h"

#include <string>

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "game/configs/Configs.h"
#include "game/economy/ChestsGenerator.h"
#include "game/economy/DailyReward.h"
#include "game/economy/TimeRewards.h"
#include "game/persist/Save.h"
#include "game/ui/UI.h"
#include "game/ui/windows/LevelFlow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/ui/windows/market/MarketUI.h"
#include "game/ui/windows/rewards/ChestsWindow.h"
#include "game/ui/windows/rewards/DailyWindow.h"
#include "game/ui/windows/rewards/ItemRewardWindow.h"
#include "game/ui/windows/rewards/OfflineWindow.h"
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
    // One helper serves all six buttons: the handler keeps a copy of the member pointer and calls
    // it once the window has been told to close. A button missing from the template is skipped.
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
    // Removing the whole current amount first makes the total exactly kTestKeys: with 5 keys held,
    // 5 are removed and 3 added. This is the inventory from Save, so the keys held before are
    // gone.
    inventory.RemoveConsumableItem(EnumConsumable::KEY,
                                   inventory.GetConsumableItemAmount(EnumConsumable::KEY));
    inventory.AddConsumableItem(EnumConsumable::KEY, kTestKeys);
    UI::ShowWindow<ChestsWindow>(ChestsGenerator());
}

void TestPlayWindow::ShowOffline() {
    const int32_t coins = engine::World::Current().random().Range(0, kMaxOfflineCoins + 1);
    UI::ShowWindow<OfflineWindow>(coins);
}

void TestPlayWindow::ShowMarket() {
    MarketUI::ShowShop();
}

void TestPlayWindow::ShowDaily() {
    ILevelFlow* flow = LevelFlow::CurrentOrNull();
    TimeRewards* rewards = flow != nullptr ? flow->GameTimeRewards() : nullptr;
    // No flow, no time rewards, or a Daily() that is not a DailyReward all leave this null, and
    // then only the log line follows.
    auto* daily = rewards != nullptr ? dynamic_cast<DailyReward*>(&rewards->Daily()) : nullptr;
    if (daily == nullptr) {
        Log::Info("The daily reward is switched off in this build");
        return;
    }
    UI::ShowWindow<DailyWindow>(daily);
}

void TestPlayWindow::ShowItemReward() {
    ILevelFlow* flow = LevelFlow::CurrentOrNull();
    Configs* configs = flow != nullptr ? flow->GameConfigs() : nullptr;
    const auto* rewards = configs != nullptr
                              ? configs->Find<ConfLevelItemRewards>(WinWindow::kLevelRewardAlias)
                              : nullptr;
    // Null stands for a missing flow, missing configs or a missing record. The empty list is
    // checked too, because front() below needs at least one item.
    if (rewards == nullptr || rewards->items.empty()) {
        Log::Info("There is no level reward to offer");
        return;
    }
    ItemRewardWindow* window = UI::ShowWindow<ItemRewardWindow>();
    window->SetItem(rewards->items.front());
    // The callback keeps a Ref and asks it for the window when it runs, doing nothing if that
    // gives null. Whatever the status, the window closes.
    const engine::Ref<ItemRewardWindow> shown = window;
    window->SetCallback([shown](RewardStatus) {
        if (ItemRewardWindow* w = shown.get()) {
            w->Close();
        }
    });
}

bool TestPlayWindow::OpenScreen(std::string_view name) {
    if (name == "TestPlayWindow") {
        UI::ShowWindow<TestPlayWindow>();
        return true;
    }
    // Fetches the window only to call its Show methods. This comes before the name is checked, so
    // an unknown name can create the window and still return false.
    TestPlayWindow* window = UI::GetOrCreateWindow<TestPlayWindow>();
    if (window == nullptr) {
        return false;
    }
    if (name == "WinWindow") {
        window->ShowWin();
    } else if (name == "LoseWindow") {
        window->ShowLose();
    } else if (name == "ChestsWindow") {
        window->ShowChests();
    } else if (name == "OfflineWindow") {
        window->ShowOffline();
    } else if (name == "DailyWindow") {
        window->ShowDaily();
    } else if (name == "ItemRewardWindow") {
        ShowItemReward();
    } else {
        return false;
    }
    // True means the name was known, not that a screen opened: the daily and item rewards may only
    // have logged why they have nothing to show.
    return true;
}

}  // namespace game
