#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/autogen/ConfRecords.h"
#include "game/economy/ShopStates.h"
#include "game/ui/windows/market/EnumClickResult.h"

namespace game {

// One tile of a shop page: the item's icon (shown or hidden), one of three backgrounds for
// the item's state, the price while it is not owned, and the scale-up of the selected tile.
// The item record belongs to the configuration, which outlives every screen.
class ShopItemUI : public engine::Component {
public:
    enum class UIItemShopState {
        Equipment = 0,
        Purchased = 1,
        NotPurchased = 2,
        NoMoney = 3,
    };

    static constexpr float SELECTED_SCALE = 1.1F;
    static constexpr float RESCALE_TIME = 0.15F;
    static constexpr float kShakeTime = 0.5F;

    std::function<void(const ConfBaseShopItem&, ItemClickResult)> OnClick;
    std::function<ItemShopState(const ConfBaseShopItem&)> StateGetter;

    // Finds the backgrounds, icon, button and price bar among the children; a tile template
    // without one of them raises NullReferenceError naming the child.
    void Init();
    void SetItemConf(const ConfBaseShopItem& itemConf);
    void SyncView();
    void Selected();
    void Unselected();

    bool IsSelected() const { return _isSelected; }
    UIItemShopState State() const { return _state; }
    const ConfBaseShopItem* ItemConf() const { return _itemConf; }

private:
    void Click();
    engine::Image& ImageAt(const char* path);

    engine::Ref<engine::Image> _equipmentBackground;
    engine::Ref<engine::Image> _notPurchasedBackground;
    engine::Ref<engine::Image> _purchasedBackground;
    engine::Ref<engine::Image> _itemIcon;
    std::string _openSprite;
    std::string _hidedSprite;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::RectTransform> _priceBar;
    engine::Ref<engine::Text> _priceText;
    UIItemShopState _state = UIItemShopState::NotPurchased;
    const ConfBaseShopItem* _itemConf = nullptr;
    bool _isSelected = false;
    engine::Ref<engine::RectTransform> _rect;
};

}  // namespace game
