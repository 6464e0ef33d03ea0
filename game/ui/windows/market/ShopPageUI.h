#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/autogen/ConfRecords.h"
#include "game/economy/ShopStates.h"
#include "game/ui/windows/market/EnumClickResult.h"
#include "game/ui/windows/market/ShopItemUI.h"

namespace game {

// One page of a shop's grid: up to SlotsCount tiles in lines of three, each line made from
// the page's "ItemListTemplate" child, each tile from the common or the legendary tile
// template by the item's grade.
class ShopPageUI : public engine::Component {
public:
    static constexpr std::string_view COMMON_ITEM_PATH = "Market/ShopItems/CommonItem";
    static constexpr std::string_view LEGENDARY_ITEM_PATH = "Market/ShopItems/LegendaryItem";
    static constexpr std::string_view kLineTemplateName = "ItemListTemplate";
    static constexpr int kTilesPerLine = 3;

    int SlotsCount = 9;
    std::function<void(const ConfBaseShopItem&, ItemClickResult)> OnItemClick;
    std::function<ItemShopState(const ConfBaseShopItem&)> itemStateGetter;

    // A page template without "ItemListTemplate" raises NullReferenceError.
    void Init();
    int BusySlotsCount() const { return static_cast<int>(_items.size()); }
    int RemainingSlots() const { return SlotsCount - BusySlotsCount(); }
    bool CanAddItem() const { return RemainingSlots() > 0; }
    ShopItemUI& AddItem(const ConfBaseShopItem& itemConf);
    bool HaveItemWithConf(const ConfBaseShopItem& conf) const;
    void SetSelectedItem(const ConfBaseShopItem& conf);
    // Kept for the shape of the page's interface; selecting by index has no use.
    void SetSelectedItem(int /*index*/) {}
    void ResetSelectedItem();
    // The protoId of the first selected tile; false (and 0) when none is selected.
    bool TryGetSelectedItemId(uint32_t& itemId) const;

    std::vector<ShopItemUI*> Items() const;
    int LinesCount() const { return static_cast<int>(_containers.size()); }
    engine::Transform* Line(int index) const;

private:
    engine::Transform& LineFor(int index);

    engine::Ref<engine::GameObject> _itemsLineTemplate;
    std::vector<engine::Ref<engine::GameObject>> _containers;
    std::vector<engine::Ref<ShopItemUI>> _items;
};

}  // namespace game
