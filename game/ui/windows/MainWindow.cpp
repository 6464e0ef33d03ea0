/*
 * Wires the main screen's buttons to the level launch, the market and the settings, and passes the
 * back action on to the menus. OnInit makes the subscriptions and prepares the buff section; each
 * showing then refreshes the level caption. A button the template leaves out is skipped, so the
 * rest of the screen is still set up.
 */
#include "game/ui/windows/MainWindow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/GameInput.h"
#include "engine/resources/TypeRegistry.h"
#include "game/base/Settings.h"
#include "game/ui/UI.h"
#include "game/ui/windows/LevelFlow.h"
#include "game/ui/windows/market/MarketUI.h"
#include "game/ui/windows/rewards/RewardsMenu.h"
#include "game/ui/windows/settings/BackNavigation.h"
#include "game/ui/windows/settings/SettingsWindow.h"
#include "game/ui/windows/widgets/PointerEventTrigger.h"
#include "game/util/Log.h"

namespace game {

void MainWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_playButton", &MainWindow::_playButton)
        .Field("_playButtonAction", &MainWindow::_playButtonAction)
        .Field("_shopButton", &MainWindow::_shopButton)
        .Field("_settingsButton", &MainWindow::_settingsButton)
        .Field("_levelNumberParameter", &MainWindow::_levelNumberParameter);
}

void MainWindow::OnInit() {
    WirePlayButton();
    RewardsMenu::AttachTo(gameObject());
    if (engine::Button* shop = _shopButton.get()) {
        // With the shop disabled the button's object is inactive; the click handler is subscribed
        // either way.
        shop->gameObject().SetActive(Settings::SHOP_ENABLE);
        shop->onClick.Subscribe(*this, [this] { OpenMarket(); });
    }
    if (engine::Button* settings = _settingsButton.get()) {
        settings->onClick.Subscribe(*this, [this] { OpenSettings(); });
    }
    // The main screen lives as long as the game, so it answers the back action for the menus.
    if (auto* input = world().GetServer<engine::GameInput>()) {
        input->OnAction.Subscribe(*this, [](engine::GameAction action) {
            if (action == engine::GameAction::Back) {
                BackNavigation::OnBack();
            }
        });
    }
    // The section is not among the described fields, so it is looked up in the window's children.
    _buffSection = gameObject().GetComponentInChildren<BuffSection>(true);
    if (BuffSection* section = _buffSection.get()) {
        section->Init();
    }
}

// The template's _playButtonAction picks the event: ON_DOWN adds a PointerEventTrigger to the
// button's object and plays as the pointer goes down, ON_CLICK uses the button's own click.
void MainWindow::WirePlayButton() {
    engine::Button* play = _playButton.get();
    if (play == nullptr) {
        return;
    }
    switch (_playButtonAction) {
        case EnumPlayButtonAction::ON_DOWN: {
            auto& trigger = play->gameObject().AddComponent<PointerEventTrigger>();
            trigger.OnPointerDownEvent.Subscribe(*this, [this] { Play(); });
            break;
        }
        case EnumPlayButtonAction::ON_CLICK:
            play->onClick.Subscribe(*this, [this] { Play(); });
            break;
    }
}

void MainWindow::Play() {
    Hide();
    LevelFlow::Current().LaunchLevel();
}

void MainWindow::SyncLevelNumber() {
    const ILevelFlow* flow = LevelFlow::CurrentOrNull();
    // Without a flow the count is taken as 0 and the caption reads 1; after 4 completed levels it
    // reads 5.
    const int completed = flow != nullptr ? flow->CompletedLevels() : 0;
    if (LocalizedText* caption = _levelNumberParameter.get()) {
        caption->SetParameterValue("INDEX", std::to_string(completed + 1));
    }
}

void MainWindow::OpenMarket() {
    MarketUI::ShowShop();
}

void MainWindow::OpenSettings() {
    UI::ShowWindow<SettingsWindow>();
}

}  // namespace game
