/*
 * Runs a grid of chests that are opened with keys. OnShow lays the chests out and binds each to
 * its prize, and a click leads to TryOpen, which spends a saved key and adds the prize to
 * _rewardCount. Once the save holds no keys, OnUpdate swaps the key counter for the advertisement
 * and claim buttons and keeps the keys button pulsing. Winnings stay in _rewardCount until Claim
 * or OnHidden moves them to the save, and both zero it so that nothing is paid twice.
 * _windowClosing keeps OnUpdate from bringing the buttons back during the closing flight.
 */
#include "game/ui/windows/rewards/ChestsWindow.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "game/base/Assets.h"
#include "game/persist/Save.h"
#include "game/sdk/Ads.h"
#include "game/ui/Tween.h"
#include "game/ui/UI.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/rewards/RewardCoinsFlight.h"

namespace game {
namespace {

// Read from the save on each call and not cached, so a key added or removed counts at the very
// next check.
uint32_t KeysOwned() {
    return Save::Inventory().GetConsumableItemAmount(EnumConsumable::KEY);
}

}  // namespace

// Only the references to scene parts are registered. The prizes, chests and counters are running
// state that OnShow and the click handlers fill.
void ChestsWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_chestTemplate", &ChestsWindow::_chestTemplate)
        .Field("_title", &ChestsWindow::_title)
        .Field("_message", &ChestsWindow::_message)
        .Field("_buttons", &ChestsWindow::_buttons)
        .Field("_counter", &ChestsWindow::_counter)
        .Field("_keysButton", &ChestsWindow::_keysButton)
        .Field("_claimButton", &ChestsWindow::_claimButton)
        .Field("_key1", &ChestsWindow::_key1)
        .Field("_key2", &ChestsWindow::_key2)
        .Field("_key3", &ChestsWindow::_key3)
        .Field("_keysRewardIcon", &ChestsWindow::_keysRewardIcon)
        .Field("_keysLoadIcon", &ChestsWindow::_keysLoadIcon)
        .Field("_row1", &ChestsWindow::_row1)
        .Field("_row2", &ChestsWindow::_row2)
        .Field("_row3", &ChestsWindow::_row3);
}

// Both overloads accept null, so a window laid out without one of these parts still works.
void ChestsWindow::SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void ChestsWindow::SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) {
        component->gameObject().SetActive(shown);
    }
}

// The window object can be shown again, so this resets what the last showing left: the closing
// flag, the advertisement count, the click handlers and the chests. _rewardCount is not touched
// here, because Claim and OnHidden have already zeroed it.
void ChestsWindow::OnShow(const ChestsGenerator& generator) {
    _windowClosing = false;
    _keysAdsRewardCount = 0;
    SetShown(_buttons.get(), false);
    SetShown(_counter.get(), true);
    SetShown(_message.get(), true);
    SetShown(_title.get(), true);
    ShowKeys(true);

    if (engine::Button* keys = _keysButton.get()) {
        // Without the Clear, each showing would add one more handler, and one press would ask for
        // several advertisements.
        keys->onClick.Clear();
        keys->onClick.Subscribe(*this, [this] { TakeKeysForAdvertisement(); });
        keys->gameObject().SetActive(true);
        ShowKeysButtonReadiness(Ads::HasRewardVideo());
    }
    if (engine::Button* claim = _claimButton.get()) {
        claim->gameObject().SetActive(false);
        claim->onClick.Clear();
        claim->onClick.Subscribe(*this, [this] { Claim(); });
    }

    _prizes = generator.Rewards();
    if (_chestTemplate) {
        _chestTemplate->gameObject().SetActive(false);
    }
    // Chests of an earlier showing are destroyed before the rows are filled, or the new ones would
    // be stacked on top of them in the same slots.
    for (const engine::Ref<ChestView>& chest : _chests) {
        if (ChestView* c = chest.get()) {
            world().Destroy(c->gameObject());
        }
    }
    _chests.clear();
    FillRow(_row1.get(), 0);
    FillRow(_row2.get(), 3);
    FillRow(_row3.get(), 6);
}

// Puts one chest in each child of the row, giving child k the prize at firstPrize + k. The third
// row starts at 6, so its third slot takes prize 8 and the full grid needs nine prizes. Too few
// prizes throw, while a missing row or template leaves the row empty.
void ChestsWindow::FillRow(engine::GameObject* row, size_t firstPrize) {
    if (row == nullptr || !_chestTemplate) {
        return;
    }
    engine::Transform& slots = row->transform();
    for (int k = 0; k < slots.childCount(); ++k) {
        const size_t index = firstPrize + static_cast<size_t>(k);
        if (index >= _prizes.size()) {
            throw std::out_of_range("The chests grid has more chests than prizes");
        }
        ChestView* chest = Assets::Create(_chestTemplate.get(), &slots.GetChild(k));
        // The template was switched off in OnShow, so its copy has to be switched on.
        chest->gameObject().SetActive(true);
        chest->SetCloseView();
        const int32_t prize = _prizes[index];
        // The handler keeps a Ref and looks the chest up at click time, so it does nothing if the
        // chest has gone. The prize is copied, which makes it independent of later changes to
        // _prizes.
        engine::Ref<ChestView> ref = chest;
        chest->OnClicked.Subscribe(*this, [this, ref, prize] {
            if (ChestView* c = ref.get()) {
                TryOpen(*c, prize);
            }
        });
        _chests.push_back(chest);
    }
}

void ChestsWindow::ShowKeys(bool full) {
    // Capped at 3 to stay inside the slots array: a player with 5 keys still fills three slots.
    // Slots past the owned count keep the state they had.
    const uint32_t owned = std::min<uint32_t>(KeysOwned(), 3);
    const std::array<engine::GameObject*, 3> slots = {_key1.get(), _key2.get(), _key3.get()};
    for (uint32_t i = 0; i < owned; ++i) {
        engine::GameObject* slot = slots[i];
        // Child 0 is the full picture and child 1 the empty one, so a slot with fewer than two
        // children cannot be switched.
        if (slot == nullptr || slot->transform().childCount() < 2) {
            continue;
        }
        slot->transform().GetChild(0).gameObject().SetActive(full);
        slot->transform().GetChild(1).gameObject().SetActive(!full);
    }
}

// Does nothing without a key or on a chest already open, so a repeated click costs nothing. The
// key leaves the save at once, but the prize only joins _rewardCount until it is banked.
void ChestsWindow::TryOpen(ChestView& chest, int32_t prize) {
    if (KeysOwned() == 0 || chest.IsOpen()) {
        return;
    }
    chest.SetOpenView(std::to_string(prize));
    // Searched from the last slot back, so three full slots empty in the order 3, 2, 1. With 5
    // keys the fourth opening finds no full slot and changes no picture, yet still spends its key.
    const std::array<engine::GameObject*, 3> slots = {_key3.get(), _key2.get(), _key1.get()};
    for (engine::GameObject* slot : slots) {
        if (slot == nullptr || slot->transform().childCount() < 2) {
            continue;
        }
        engine::GameObject& full = slot->transform().GetChild(0).gameObject();
        if (full.activeSelf()) {
            full.SetActive(false);
            slot->transform().GetChild(1).gameObject().SetActive(true);
            break;
        }
    }
    Save::Inventory().RemoveConsumableItem(EnumConsumable::KEY, 1);
    _rewardCount += prize;
}

// Acts only while the window is visible and the keys are spent, so it repeats each such frame and
// its steps must bear repeating.
void ChestsWindow::OnUpdate() {
    if (!IsVisible() || KeysOwned() > 0) {
        return;
    }
    if (!_windowClosing) {
        SetShown(_message.get(), false);
        SetShown(_counter.get(), false);
        SetShown(_buttons.get(), true);
        // The count is 0 or 1 while an offer remains; at 2 the button is hidden and only claiming
        // is left.
        SetShown(_keysButton.get(), _keysAdsRewardCount < kAdvertisementsPerShowing);
        SetShown(_claimButton.get(), true);
    }
    if (!_keysPulse) {
        StartPulse();
    }
    engine::Button* keys = _keysButton.get();
    const engine::Image* rewardIcon = _keysRewardIcon.get();
    // Asks again for a video only while the button is disabled and the reward icon is hidden. Once
    // one is ready, both conditions turn false and the asking stops.
    if (keys != nullptr && !keys->interactable() &&
        (rewardIcon == nullptr || !rewardIcon->gameObject().activeSelf())) {
        ShowKeysButtonReadiness(Ads::HasRewardVideo());
        if (keys->interactable() && !_keysPulse) {
            StartPulse();
        }
    }
}

void ChestsWindow::ShowKeysButtonReadiness(bool ready) {
    if (engine::Button* keys = _keysButton.get()) {
        keys->SetInteractable(ready);
    }
    SetShown(_keysRewardIcon.get(), ready);
    SetShown(_keysLoadIcon.get(), !ready);
}

// Makes the same test that Pulse loops on, so a routine is started only when it has at least one
// beat to run.
void ChestsWindow::StartPulse() {
    if (_keysButton && gameObject().activeInHierarchy()) {
        _keysPulse = StartRoutine(Pulse());
    }
}

engine::Routine ChestsWindow::Pulse() {
    while (gameObject().activeInHierarchy() && _keysButton) {
        engine::Transform* button = &_keysButton->transform();
        co_await Tween::DoTween(kPulseSeconds, [button](float t) {
            const float s = 1.0F + (kPulseScale - 1.0F) * t;
            button->SetLocalScale({s, s, 1.0F});
        });
        co_await engine::Seconds{kPulseRest};
        co_await Tween::DoTween(kPulseSeconds, [button](float t) {
            const float s = kPulseScale - (kPulseScale - 1.0F) * t;
            button->SetLocalScale({s, s, 1.0F});
        });
        co_await engine::Seconds{kPulseRest};
    }
    // An empty handle tells OnUpdate that no pulse is running and a new one may start.
    _keysPulse = {};
}

// Keys are granted only through OnKeysRewarded; the other callback just shows the button group
// again.
void ChestsWindow::TakeKeysForAdvertisement() {
    Ads::ShowReward(
        "chests", [this] { OnKeysRewarded(); }, [this] { SetShown(_buttons.get(), true); },
        nullptr);
}

void ChestsWindow::OnKeysRewarded() {
    ++_keysAdsRewardCount;
    Save::Inventory().AddConsumableItem(EnumConsumable::KEY, kKeysPerAdvertisement);
    SetShown(_message.get(), true);
    SetShown(_counter.get(), true);
    SetShown(_buttons.get(), false);
    ShowKeys(true);
    StartClosing();
}

// Banks the winnings and zeroes them before closing, so OnHidden finds nothing left to pay.
void ChestsWindow::Claim() {
    if (CoinsCounterWindow* counter = UI::ShowWindow<CoinsCounterWindow>()) {
        counter->SyncCoinsCounter(SyncCoinsTextType::ALL, true);
    }
    if (_rewardCount > 0) {
        Save::Inventory().AddConsumableItem(EnumConsumable::COIN,
                                            static_cast<uint32_t>(_rewardCount));
    }
    _rewardCount = 0;
    StartClosing();
}

// Closing sets the flag itself, so later calls do not start a second flight. Only OnShow clears
// it.
void ChestsWindow::StartClosing() {
    if (!_windowClosing) {
        StartRoutine(Closing());
    }
}

engine::Routine ChestsWindow::Closing() {
    _windowClosing = true;
    SetShown(_keysButton.get(), false);
    SetShown(_claimButton.get(), false);
    SetShown(_title.get(), false);
    co_await RewardCoinsFlight::FlyAndClose(*this);
}

// Covers every way of hiding the window: unclaimed winnings are banked here, and after Claim the
// count is already 0. The pulse is stopped and its handle emptied so that the next showing can
// start its own.
void ChestsWindow::OnHidden() {
    if (_rewardCount > 0) {
        Save::Inventory().AddConsumableItem(EnumConsumable::COIN,
                                            static_cast<uint32_t>(_rewardCount));
    }
    _rewardCount = 0;
    if (_keysPulse) {
        StopRoutine(_keysPulse);
    }
    _keysPulse = {};
}

}  // namespace game
