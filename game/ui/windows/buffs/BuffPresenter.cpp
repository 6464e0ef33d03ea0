/*
 * Runs one buff button through the component hooks. OnCreate() finds the widgets and builds the
 * shop, OnEnable() looks up the buff in the current level flow's catalogue, and OnStart() and
 * OnUpdate() redraw the button from a view the shop describes. A tap goes through TryBuy() into
 * BuyRoutine(), which buys, redraws and then holds _buyRoutine for a short pause, during which
 * further taps are dropped. While _buff is null, both drawing and buying do nothing.
 */
#include "game/ui/windows/buffs/BuffPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/resources/TypeRegistry.h"
#include "game/base/NullReferenceError.h"
#include "game/economy/BuffSettings.h"
#include "game/persist/Save.h"
#include "game/ui/UI.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/LevelFlow.h"

namespace game {

void BuffPresenter::Describe(engine::TypeBuilder& t) {
    t.Field("_buffType", &BuffPresenter::_buffType)
        .Field("_buyingMode", &BuffPresenter::_buyingMode)
        .Field("_icon", &BuffPresenter::_icon)
        .Field("_buffIcon", &BuffPresenter::_buffIcon)
        .Field("_title", &BuffPresenter::_title)
        .Field("_level", &BuffPresenter::_level)
        .Field("_price", &BuffPresenter::_price)
        .Field("_message", &BuffPresenter::_message)
        .Field("_adsBackground", &BuffPresenter::_adsBackground)
        .Field("_adsIcon", &BuffPresenter::_adsIcon)
        .Field("_defaultBackground", &BuffPresenter::_defaultBackground)
        .Field("_defaultIcon", &BuffPresenter::_defaultIcon);
}

void BuffPresenter::OnCreate() {
    _button = gameObject().GetComponent<engine::Button>();
    _background = gameObject().GetComponent<engine::Image>();
    _animator = gameObject().GetComponent<engine::Animator>();
    if (engine::Button* button = _button.get()) {
        button->onClick.Subscribe(*this, [this] { TryBuy(); });
    }
    // UpdateView() and BuyRoutine() use _shop without a check, so it has to exist before either
    // can run. The shop is owned here, so its coin callback may capture this.
    _shop = std::make_unique<BuffShop>(Save::Inventory(), Save::Buffs());
    _shop->OnCoinsChanged.Subscribe([this] { RefreshCoinsCounter(); });
}

void BuffPresenter::OnEnable() {
    const ILevelFlow* flow = LevelFlow::CurrentOrNull();
    const BuffSettings* catalogue = flow != nullptr ? flow->GameBuffs() : nullptr;
    // Cleared first, so that a failed lookup does not leave the buff of an earlier enable on the
    // button.
    _buff = nullptr;
    // No level flow, no catalogue and a type missing from the catalogue all end in the same error.
    if (catalogue == nullptr || !catalogue->TryGet(_buffType, _buff)) {
        throw NullReferenceError("Cant get buff by type " + BuffTypeName(_buffType));
    }
}

void BuffPresenter::OnStart() {
    // The title is written once here; ShowView() leaves it alone.
    if (_buff != nullptr && _title) {
        _title->SetText(_buff->Title);
    }
    UpdateView();
}

void BuffPresenter::OnUpdate() {
    UpdateView();
}

void BuffPresenter::UpdateView() {
    if (_buff == nullptr) {
        return;
    }
    auto* l10n = world().GetServer<engine::Localization>();
    // Without a localization server the English words stand in, so the shop is still handed both
    // texts.
    const std::string maxText = l10n != nullptr ? l10n->GetTranslation("Max") : "Max";
    const std::string freeText = l10n != nullptr ? l10n->GetTranslation("Free") : "Free";
    ShowView(_shop->DescribeView(*_buff, _buyingMode, maxText, freeText));
}

void BuffPresenter::ShowView(const BuffView& view) {
    if (engine::Image* background = _background.get()) {
        background->SetSprite(view.adsBackground ? _adsBackground : _defaultBackground);
    }
    if (engine::Image* buffIcon = _buffIcon.get()) {
        buffIcon->SetSprite(_buff->Icon.value_or(""));
        // A buff without an icon hides the image instead of showing an empty sprite.
        buffIcon->gameObject().SetActive(_buff->Icon.has_value());
    }
    if (engine::Image* icon = _icon.get()) {
        icon->SetSprite(view.adsBackground ? _adsIcon : _defaultIcon);
        icon->gameObject().SetActive(view.currencyIconVisible);
    }
    if (engine::Text* level = _level.get()) {
        level->SetText(view.levelText);
    }
    if (engine::Text* price = _price.get()) {
        // The price label and the currency icon follow one flag, so they appear and vanish
        // together.
        price->gameObject().SetActive(view.currencyIconVisible);
        price->SetText(view.priceText);
        price->SetColor(view.priceRed ? engine::Color(1, 0, 0, 1) : engine::Color(1.0F));
    }
    if (engine::Text* message = _message.get()) {
        message->SetText(view.messageText);
    }
    if (engine::Button* button = _button.get()) {
        button->SetInteractable(view.interactable);
    }
}

void BuffPresenter::TryBuy() {
    // A filled handle means a purchase or its pause is still running.
    if (_buyRoutine || _buff == nullptr) {
        return;
    }
    _buyRoutine = StartRoutine(BuyRoutine());
}

engine::Routine BuffPresenter::BuyRoutine() {
    _shop->TryBuy(*_buff, _buyingMode, BuyCallback);
    // Shows the new level and price at once instead of at the next frame's update.
    UpdateView();
    co_await engine::RealSeconds{kBuyPauseSeconds};
    // Emptying the handle lets TryBuy() accept the next tap.
    _buyRoutine = {};
}

// Called on the shop's coin change. It does nothing without a UI controller; otherwise it may
// create the counter window in order to set its text.
void BuffPresenter::RefreshCoinsCounter() {
    if (!UI::HasController()) {
        return;
    }
    if (auto* counter = UI::GetOrCreateWindow<CoinsCounterWindow>()) {
        counter->SetCoinsText(CoinsCounterWindow::GetCoinsCount(SyncCoinsTextType::ALL));
    }
}

void BuffPresenter::SetPulsing(bool pulsing) {
    if (engine::Animator* animator = _animator.get()) {
        animator->SetBool("Pulsing", pulsing);
    }
}

}  // namespace game
