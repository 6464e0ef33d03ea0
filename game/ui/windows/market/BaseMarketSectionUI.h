#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/autogen/ConfRecords.h"
#include "game/economy/BaseShop.h"
#include "game/ui/windows/market/EnumClickResult.h"
#include "game/ui/windows/market/ItemPreviewers.h"
#include "game/ui/windows/market/ShopPageUI.h"

namespace game {

class ConfirmationWindow;

// The view of one shop in the market screen, on an instance of the section template: the
// shop's items as pages of tiles under "View/Content", the selected item and its 3D preview,
// and what a tap on a tile does (select, buy, equip, or ask for confirmation first). The shop
// belongs to the market the screen holds, which outlives the view.
class BaseMarketSectionUI : public engine::Component {
public:
    static constexpr std::string_view SECTION_TEMPLATE_PATH = "UI/Templates/DefaultSection";
    static constexpr std::string_view PageTemplate = "UI/Templates/PageTemplate";
    static constexpr std::string_view PAGES_CONTAINER_PATH = "View/Content";

    // Finds the page container at "View/Content"; a template without one raises
    // NullReferenceError naming the object and the path.
    void Init();
    // Lays the shop's items out on pages of the page template ("UI/Templates/PageTemplate",
    // loaded with the first page; missing, it raises NullResourcesLoadException).
    void SetShop(BaseShop& shop);
    // Creates the previewer for the shop's type under container (the type without one raises
    // "Doesn't have item preview for shop type ...").
    void SetPreviewContainer(engine::Transform& container);
    void Open();
    void Hide();
    void Close();

    void OnItemClick(const ConfBaseShopItem& itemConf, ItemClickResult result);
    void ChangeSelectedItem(const ConfBaseShopItem& itemConf, bool withUpdate);
    // Affordable and not owned.
    bool NeedShadedItem(const ConfBaseShopItem& item) const;
    // Every tile of every page, in page order.
    std::vector<ShopItemUI*> Items() const;

    BaseShop* Shop() const { return _shop; }
    bool NeedPurchaseConfirmation = false;
    engine::Transform* PagesContainer() const { return _pagesContainer; }
    const std::vector<engine::Ref<ShopPageUI>>& Pages() const { return _pages; }
    const ConfBaseShopItem* SelectedItem() const { return _selectedItem; }
    BaseItemPreviewer* ItemPreviewer() const { return _itemPreviewer.get(); }

private:
    ShopPageUI& PageWithRoom();
    void RefreshPreview();
    void RefreshSelection();
    void RefreshTiles();
    void BuyAndEquip(const ConfBaseShopItem& item);
    void AskForConfirmation(const ConfBaseShopItem& item, ItemClickResult result);
    void OnConfirmation(const ConfBaseShopItem& item, EnumClickResult result);
    void ReportAndSelect(const ConfBaseShopItem& item, EnumClickResult outcome,
                         const ItemClickResult& result);

    BaseShop* _shop = nullptr;
    engine::Transform* _pagesContainer = nullptr;
    ShopPageUI* _pageTemplate = nullptr;
    std::vector<engine::Ref<ShopPageUI>> _pages;
    const ConfBaseShopItem* _selectedItem = nullptr;
    engine::Ref<BaseItemPreviewer> _itemPreviewer;
    engine::Ref<ConfirmationWindow> _confirmationWindow;
    uint64_t _confirmationToken = 0;
    ItemClickResult _itemClickResult;
};

}  // namespace game
