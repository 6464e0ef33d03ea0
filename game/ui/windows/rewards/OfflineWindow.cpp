/*
 * Pays out the offline coins and closes the window. OnShow stores the amount, the button section
 * answers through OnRewardResult, AddCoins banks the amount times the multiplier, and StartClosing
 * runs the coin flight. _bonusAmount carries the amount from showing to answer, and _closing marks
 * a close in progress.
 */
#include "game/ui/windows/rewards/OfflineWindow.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "game/persist/Save.h"
#include "game/sdk/ProductStatistics.h"
#include "game/ui/UI.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/rewards/RewardCoinsFlight.h"
#include "game/util/EnumHelper.h"

namespace game {

void OfflineWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_rewardButtons", &OfflineWindow::_rewardButtons)
        .Field("_coinsEarn", &OfflineWindow::_coinsEarn);
}

void OfflineWindow::OnInit() {
    if (TimerRewardButtonsSection* section = _rewardButtons.get()) {
        section->Begin();
        section->SetCallback([this](EnumRewardResult result) { OnRewardResult(result); });
    }
}

void OfflineWindow::OnShow(const int32_t& amount) {
    if (TimerRewardButtonsSection* section = _rewardButtons.get()) {
        section->Show();
        section->Begin();
    }
    if (CoinsCounterWindow* counter = UI::ShowWindow<CoinsCounterWindow>()) {
        counter->SyncCoinsCounter(SyncCoinsTextType::ALL, true);
    }
    _bonusAmount = amount;
    if (engine::Text* label = _coinsEarn.get()) {
        label->SetText(std::to_string(amount));
    }
}

void OfflineWindow::AddCoins(int32_t multiplier) {
    // An amount of 120 with a multiplier of 3 reports and banks 360 coins.
    const int32_t coins = multiplier * _bonusAmount;
    ProductStatistics::ResourcesEvent(
        EnumProductResourcesFlow::SOURCES, kCurrency, static_cast<float>(coins), kItemType,
        std::to_string(EnumHelper::IdFromConsumableType(EnumConsumable::COIN)));
    // The inventory takes an unsigned count, in which a negative product would turn into a huge
    // one. The statistics event above is sent whatever the sign.
    if (coins > 0) {
        Save::Inventory().AddConsumableItem(EnumConsumable::COIN, static_cast<uint32_t>(coins));
    }
}

void OfflineWindow::OnRewardResult(EnumRewardResult result) {
    switch (result) {
        case EnumRewardResult::SKIP:
            AddCoins(1);
            StartClosing();
            return;
        case EnumRewardResult::FAIL:
            // A failed advertisement pays nothing and restarts the section, so the window stays
            // open for another choice.
            _rewardButtons->Begin();
            return;
        case EnumRewardResult::NEED_REWARD:
            AddCoins(_rewardButtons->Power());
            StartClosing();
            return;
    }
    throw std::out_of_range("result");
}

void OfflineWindow::StartClosing() {
    // A close already running is kept, so the coins do not fly a second time.
    if (!_closing) {
        _closing = StartRoutine(Closing());
    }
}

engine::Routine OfflineWindow::Closing() {
    if (_rewardButtons) {
        _rewardButtons->Hide();
    }
    co_await RewardCoinsFlight::FlyAndClose(*this);
    // Until this line IsClosing stays true and StartClosing does nothing.
    _closing = {};
}

}  // namespace game
