/*
 * Shows the daily calendar and pays out the gift of the current day. OnShow stores the
 * DailyReward, prepares the button section and fills three rows of day views, remembering today's
 * view. The section's answer arrives in OnRewardResult, which takes the gift and, for a skip or a
 * failed advertisement, starts the closing routine. The DailyReward is held as a plain pointer, so
 * it must outlive its use here.
 */
#include "game/ui/windows/rewards/DailyWindow.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "game/base/Assets.h"
#include "game/persist/Save.h"
#include "game/ui/UI.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/rewards/RewardButtonReveal.h"
#include "game/ui/windows/rewards/RewardCoinsFlight.h"
#include "game/ui/windows/rewards/RewardTexts.h"

namespace game {

// _isCoinsReward is assigned nowhere else in this class, so it keeps its default of false unless
// it is set through this registration. OnShow resets _powerAmount to 1 whatever was set.
void DailyWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_rewardSection", &DailyWindow::_rewardSection)
        .Field("_dayTemplate", &DailyWindow::_dayTemplate)
        .Field("_title", &DailyWindow::_title)
        .Field("_row1", &DailyWindow::_row1)
        .Field("_row2", &DailyWindow::_row2)
        .Field("_row3", &DailyWindow::_row3)
        .Field("_isCoinsReward", &DailyWindow::_isCoinsReward)
        .Field("_powerAmount", &DailyWindow::_powerAmount);
}

// The template serves only as a source for copies and must not appear as a day itself.
void DailyWindow::OnInit() {
    if (engine::GameObject* tpl = _dayTemplate ? &_dayTemplate->gameObject() : nullptr) {
        tpl->SetActive(false);
    }
}

void DailyWindow::OnShow(DailyReward* const& dailyReward) {
    if (dailyReward == nullptr) {
        throw std::invalid_argument("dailyReward");
    }
    _dailyReward = dailyReward;
    _powerAmount = 1;
    // Decided once per showing from today's gift; it governs the reward button here and the
    // multiplier in OnRewardResult.
    _canPowerAmount = _dailyReward->GetItemForTheDay(_dailyReward->DayIndex()).canMultiplie;
    if (TimerRewardButtonsSection* section = _rewardSection.get()) {
        section->Show();
        if (auto* reveal = section->gameObject().GetComponent<RewardButtonReveal>()) {
            reveal->SetEnabled(_canPowerAmount);
        }
        section->Begin();
        if (!_canPowerAmount) {
            section->HideRewardButton();
        }
        section->SetCallback([this](EnumRewardResult result) { OnRewardResult(result); });
    }
    if (engine::Text* title = _title.get()) {
        title->gameObject().SetActive(true);
    }
    FillGrid();
}

void DailyWindow::FillGrid() {
    // Cleared first because the view it pointed to is about to be destroyed, and today may fall
    // outside the rows.
    _todayReward = nullptr;
    FillRow(_row1.get(), 0);
    FillRow(_row2.get(), 3);
    FillRow(_row3.get(), 6);
}

// Child k of the row stands for day firstDay + k, counted from zero, so the second slot of the
// middle row is day 4. Nothing is drawn when the row or the template is missing.
void DailyWindow::FillRow(engine::GameObject* row, int32_t firstDay) {
    if (row == nullptr || !_dayTemplate) {
        return;
    }
    const int32_t today = _dailyReward->DayIndex();
    engine::Transform& slots = row->transform();
    for (int k = 0; k < slots.childCount(); ++k) {
        engine::Transform& slot = slots.GetChild(k);
        // A window shown again lays its days out afresh.
        std::vector<DailyRewardView*> old;
        slot.gameObject().GetComponentsInChildren(old, true);
        for (DailyRewardView* view : old) {
            world().Destroy(view->gameObject());
        }
        const int32_t day = firstDay + k;
        const ConfRewardItem& item = _dailyReward->GetItemForTheDay(day);
        DailyRewardView* view = Assets::Create(_dayTemplate.get(), &slot);
        view->gameObject().SetActive(true);
        // Today counts as received too, and the new look is then laid over it. With today at 4,
        // days 0 to 4 read as earned, and day 5 gets the number 6 in its label.
        const bool received = day <= today;
        const std::string timeMessage =
            received ? RewardText("Earned") : std::to_string(day + 1) + " " + RewardText("Today");
        view->SetItemView(item.iconPath, timeMessage);
        if (received) {
            view->SetReceivedView();
        }
        if (day == today) {
            _todayReward = view;
            view->SetNewView();
        }
        // Applied last so that its background wins. When today is also the last day, the new-day
        // effect stays and only the background and time colour change.
        if (_dailyReward->DaysCount() == day + 1) {
            view->ChangeBackground(DailyRewardView::BackgroundEnum::LAST_DAY);
        }
    }
}

// A failed advertisement is treated as a skip: the gift is still taken and the window closes. A
// paid one leaves the window open, so a skip can follow it and call TakeReward again.
void DailyWindow::OnRewardResult(EnumRewardResult result) {
    switch (result) {
        case EnumRewardResult::SKIP:
        case EnumRewardResult::FAIL:
            TakeReward();
            // A second answer during closing must not start a second routine.
            if (!_closing) {
                _closing = StartRoutine(Closing());
            }
            return;
        case EnumRewardResult::NEED_REWARD:
            UI::ShowWindow<CoinsCounterWindow>();
            // Set before TakeReward, which multiplies by it. A day that forbids multiplying, or a
            // window without the section, pays the plain amount.
            _powerAmount = _canPowerAmount && _rewardSection ? _rewardSection->Power() : 1;
            TakeReward();
            return;
    }
    throw std::out_of_range("result");
}

// Whether there is anything to take is left to DailyReward: if it refuses or gives no item,
// nothing is added. Otherwise an amount of 50 with a power of 3 adds 150.
void DailyWindow::TakeReward() {
    const ConfRewardItem* item = nullptr;
    if (_dailyReward == nullptr || !_dailyReward->TakeReward(item) || item == nullptr) {
        return;
    }
    Save::Inventory().AddPurchaseItem(item->item.protoId,
                                      item->item.amount * static_cast<uint32_t>(_powerAmount));
    if (CoinsCounterWindow* counter = UI::GetOrCreateWindow<CoinsCounterWindow>()) {
        counter->SyncCoinsCounter(SyncCoinsTextType::ALL, false);
    }
}

engine::Routine DailyWindow::Closing() {
    if (DailyRewardView* today = _todayReward.get()) {
        today->ChangeBackground(DailyRewardView::BackgroundEnum::RECEIVED);
    }
    // The wait keeps the received background up for a frame before the window goes.
    co_await engine::NextFrame{};
    if (!_isCoinsReward) {
        // The handle is emptied before Close, so IsClosing is already false when the window shuts.
        _closing = {};
        Close();
        co_return;
    }
    if (_rewardSection) {
        _rewardSection->Hide();
    }
    if (engine::Text* title = _title.get()) {
        title->gameObject().SetActive(false);
    }
    co_await RewardCoinsFlight::FlyAndClose(*this);
    _closing = {};
}

}  // namespace game
