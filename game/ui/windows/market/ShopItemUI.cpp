/*
 * Turns a shop item record into the look of one tile and reports its button's presses. Init() must
 * come first, since it resolves the child references the other methods draw through; SetItemConf()
 * then stores the record and calls SyncView(), which asks StateGetter for the item's state and
 * redraws from the answer. Selection is a separate flag that drives the scale tween. A press goes
 * out through OnClick together with a result callback, and a NoMoney result comes back as a shake.
 */
#include "game/ui/windows/market/ShopItemUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/base/NullReferenceError.h"

namespace game {

namespace {

constexpr const char* kEquipmentPath = "BackgroundStates/Equipment";
constexpr const char* kPurchasedPath = "BackgroundStates/Purchased";
constexpr const char* kNotPurchasedPath = "BackgroundStates/NotPurchased";
constexpr const char* kIconPath = "ItemIcon";
constexpr const char* kButtonPath = "Button";
constexpr const char* kPriceBarPath = "priceBar";
constexpr const char* kPricePath = "priceBar/Layout/price";

const engine::Vec3 kShakeStrength{20.0F, 0.0F, 0.0F};
constexpr int kShakeVibrato = 15;
constexpr float kShakeRandomness = 90.0F;

// Resolves a child by path and demands the component on it, so Init() can take the address of the
// result without a null check. A missing child and a child lacking the component raise the same
// error.
template <class T>
T& ChildComponent(const engine::Component& owner, const char* path) {
    engine::Transform* child = owner.transform().Find(path);
    T* found = child != nullptr ? child->gameObject().GetComponent<T>() : nullptr;
    if (found == nullptr) {
        throw NullReferenceError("Shop tile \"" + owner.gameObject().name() + "\" has no child \"" +
                                 path + "\" with the component it needs");
    }
    return *found;
}

void SetShown(engine::Component* c, bool shown) {
    if (c != nullptr) {
        c->gameObject().SetActive(shown);
    }
}

}  // namespace

// The click subscription comes last: if a lookup throws, the tile is left without a click handler
// rather than half working.
void ShopItemUI::Init() {
    _rect = gameObject().GetComponent<engine::RectTransform>();
    _equipmentBackground = &ChildComponent<engine::Image>(*this, kEquipmentPath);
    _purchasedBackground = &ChildComponent<engine::Image>(*this, kPurchasedPath);
    _notPurchasedBackground = &ChildComponent<engine::Image>(*this, kNotPurchasedPath);
    _itemIcon = &ChildComponent<engine::Image>(*this, kIconPath);
    _button = &ChildComponent<engine::Button>(*this, kButtonPath);
    _priceBar = &ChildComponent<engine::RectTransform>(*this, kPriceBarPath);
    _priceText = &ChildComponent<engine::Text>(*this, kPricePath);
    _button->onClick.Subscribe(*this, [this] { Click(); });
}

void ShopItemUI::SetItemConf(const ConfBaseShopItem& itemConf) {
    _itemConf = &itemConf;
    _openSprite = itemConf.openPreviewIcon;
    _hidedSprite = itemConf.hidedPreviewIcon;
    SyncView();
}

// Can be called again whenever the item's state may have changed; before SetItemConf() it does
// nothing. Without a StateGetter the item counts as not purchased. For example, a Purchased answer
// makes owned true: the price bar hides, the open sprite is used and only the purchased background
// stays on.
void ShopItemUI::SyncView() {
    if (_itemConf == nullptr) {
        return;
    }
    const ItemShopState shopState =
        StateGetter ? StateGetter(*_itemConf) : ItemShopState::NotPurchased;
    switch (shopState) {
        case ItemShopState::Equipment:
            _state = UIItemShopState::Equipment;
            break;
        case ItemShopState::Purchased:
            _state = UIItemShopState::Purchased;
            break;
        case ItemShopState::NotPurchased:
            _state = UIItemShopState::NotPurchased;
            break;
    }
    const bool owned = _state == UIItemShopState::Equipment || _state == UIItemShopState::Purchased;
    SetShown(_priceBar.get(), !owned);
    if (engine::Text* price = _priceText.get()) {
        price->SetText(std::to_string(_itemConf->price));
    }
    if (engine::Image* icon = _itemIcon.get()) {
        icon->SetSprite(owned ? _openSprite : _hidedSprite);
    }
    SetShown(_equipmentBackground.get(), _state == UIItemShopState::Equipment);
    SetShown(_purchasedBackground.get(), _state == UIItemShopState::Purchased);
    SetShown(_notPurchasedBackground.get(), !owned);
}

// The early return keeps a repeated selection from starting the scale tween again on a tile
// already at, or growing to, SELECTED_SCALE.
void ShopItemUI::Selected() {
    if (_isSelected) {
        return;
    }
    engine::tweens::Scale(transform(), SELECTED_SCALE, RESCALE_TIME).SetEase(engine::Ease::OutQuad);
    _isSelected = true;
    SyncView();
}

void ShopItemUI::Unselected() {
    if (!_isSelected) {
        return;
    }
    _isSelected = false;
    engine::tweens::Scale(transform(), 1.0F, RESCALE_TIME).SetEase(engine::Ease::OutQuad);
    SyncView();
}

void ShopItemUI::Click() {
    if (!OnClick || _itemConf == nullptr) {
        return;
    }
    // The result may arrive after the tile is gone, so the callback holds a Ref and checks it,
    // where a captured this could dangle. Only NoMoney is answered here; for other results the
    // tile does not redraw itself.
    engine::Ref<ShopItemUI> self = this;
    OnClick(*_itemConf, [self](EnumClickResult result) {
        ShopItemUI* tile = self.get();
        if (result != EnumClickResult::NoMoney || tile == nullptr) {
            return;
        }
        engine::tweens::ShakePosition(tile->transform(), kShakeTime, kShakeStrength, kShakeVibrato,
                                      kShakeRandomness, true);
    });
}

}  // namespace game
