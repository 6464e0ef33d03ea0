/*
 * Shows a shop's items as tiles on pages and turns taps into selecting, equipping or buying. Init
 * finds the container, SetShop fills it with pages, SetPreviewContainer adds the model preview,
 * and Open then picks the first selection; they have to run in that order. A tap reaches
 * OnItemClick through the page's callback, changes the shop if needed and ends in ReportAndSelect,
 * at once or after the confirmation window has answered. _selectedItem is a plain pointer to the
 * shop's item config, and the preview, the pages and the tiles are refreshed from it and from the
 * shop.
 */
#include "game/ui/windows/market/BaseMarketSectionUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/base/Assets.h"
#include "game/base/NullReferenceError.h"
#include "game/ui/UI.h"
#include "game/ui/windows/ConfirmationWindow.h"

namespace game {

void BaseMarketSectionUI::Init() {
    _pagesContainer = transform().Find(PAGES_CONTAINER_PATH);
    if (_pagesContainer == nullptr) {
        throw NullReferenceError("Market section \"" + gameObject().name() + "\" has no child \"" +
                                 std::string(PAGES_CONTAINER_PATH) + "\"");
    }
}

void BaseMarketSectionUI::SetShop(BaseShop& shop) {
    _shop = &shop;
    for (const auto& item : shop.Items()) {
        ShopPageUI& page = PageWithRoom();
        // Both callbacks are in place before the tile is added. They capture this section and read
        // _shop at call time, so the section has to outlive any use of them.
        page.itemStateGetter = [this](const ConfBaseShopItem& i) {
            return _shop->GetItemShopState(i);
        };
        page.OnItemClick = [this](const ConfBaseShopItem& i, ItemClickResult result) {
            OnItemClick(i, std::move(result));
        };
        page.AddItem(*item);
    }
}

ShopPageUI& BaseMarketSectionUI::PageWithRoom() {
    // Only the last page is tried, which keeps the tiles in the shop's order: an earlier page is
    // never filled again once a new one has been started.
    if (!_pages.empty()) {
        if (ShopPageUI* last = _pages.back().get(); last != nullptr && last->CanAddItem()) {
            return *last;
        }
    }
    // Loaded with the first page, so a section of a shop without items needs no page template.
    if (_pageTemplate == nullptr) {
        _pageTemplate = Assets::Load<ShopPageUI>(PageTemplate);
    }
    ShopPageUI& page = *Assets::Create(_pageTemplate, _pagesContainer);
    // The name uses the count before the page is added, so the first page is "Page0".
    page.gameObject().SetName("Page" + std::to_string(_pages.size()));
    page.Init();
    page.gameObject().SetActive(true);
    _pages.emplace_back(page);
    return page;
}

void BaseMarketSectionUI::SetPreviewContainer(engine::Transform& container) {
    BaseItemPreviewer& previewer = FactorySectionItemPreview::CreateItemPreview(_shop->Type());
    // The layer has to be set before RefreshPreview, because the previewer copies its own layer
    // onto each model it creates.
    previewer.gameObject().SetLayer(container.gameObject().layer());
    previewer.transform().SetParent(&container, false);
    _itemPreviewer = previewer;
    RefreshPreview();
}

void BaseMarketSectionUI::RefreshPreview() {
    BaseItemPreviewer* previewer = _itemPreviewer.get();
    // Does nothing until there is both a previewer and a selection, so SetPreviewContainer may
    // call it before the first Open.
    if (previewer != nullptr && _selectedItem != nullptr) {
        previewer->ChangeItem(*_selectedItem, NeedShadedItem(*_selectedItem));
    }
}

bool BaseMarketSectionUI::NeedShadedItem(const ConfBaseShopItem& item) const {
    return _shop->GetItemShopState(item) == ItemShopState::NotPurchased &&
           _shop->HaveMoney(item.price);
}

void BaseMarketSectionUI::Open() {
    gameObject().SetActive(true);
    // Each opening drops the earlier selection. The first equipped item in shop order wins,
    // otherwise item 0, and an empty shop leaves the selection null.
    _selectedItem = nullptr;
    for (const auto& item : _shop->Items()) {
        if (_shop->GetItemShopState(*item) == ItemShopState::Equipment) {
            _selectedItem = item.get();
            break;
        }
    }
    if (_selectedItem == nullptr && _shop->ItemsCount() > 0) {
        _selectedItem = &_shop->GetItemAt(0);
    }
    RefreshPreview();
    RefreshSelection();
    if (BaseItemPreviewer* previewer = _itemPreviewer.get()) {
        previewer->Show(true);
    }
}

void BaseMarketSectionUI::Hide() {
    gameObject().SetActive(false);
    if (BaseItemPreviewer* previewer = _itemPreviewer.get()) {
        previewer->Hide(true);
    }
}

void BaseMarketSectionUI::Close() {
    // The previewer sits under the preview container and not under this section, so destroying the
    // section's object would leave it behind. Resetting the reference makes a second Close do
    // nothing.
    if (BaseItemPreviewer* previewer = _itemPreviewer.get()) {
        world().Destroy(*previewer);
    }
    _itemPreviewer.reset();
}

void BaseMarketSectionUI::RefreshSelection() {
    for (const auto& ref : _pages) {
        ShopPageUI* page = ref.get();
        if (page == nullptr) {
            continue;
        }
        // Pages remember their selection separately, so those without the item have to be reset.
        // Otherwise OnItemClick, which takes the first page that reports a selection, could read
        // an old one.
        if (_selectedItem != nullptr && page->HaveItemWithConf(*_selectedItem)) {
            page->SetSelectedItem(*_selectedItem);
        } else {
            page->ResetSelectedItem();
        }
    }
}

void BaseMarketSectionUI::RefreshTiles() {
    for (ShopItemUI* tile : Items()) {
        tile->SyncView();
    }
}

std::vector<ShopItemUI*> BaseMarketSectionUI::Items() const {
    std::vector<ShopItemUI*> out;
    for (const auto& ref : _pages) {
        if (const ShopPageUI* page = ref.get()) {
            for (ShopItemUI* tile : page->Items()) {
                out.push_back(tile);
            }
        }
    }
    return out;
}

void BaseMarketSectionUI::ChangeSelectedItem(const ConfBaseShopItem& itemConf, bool withUpdate) {
    _selectedItem = &itemConf;
    if (withUpdate) {
        RefreshPreview();
        RefreshSelection();
        RefreshTiles();
    }
}

// The first tap on an item selects it and also equips it if it is owned but not equipped; buying
// takes a tap on the item already selected. With item 7 selected, a tap on unowned item 12 gives
// None and moves the selection to 12. A second tap on 12 gives NoMoney if the price is too high,
// otherwise it asks for confirmation or buys at once.
void BaseMarketSectionUI::OnItemClick(const ConfBaseShopItem& itemConf, ItemClickResult result) {
    const ItemSaveState state = _shop->GetStateForItem(itemConf);
    uint32_t selectedId = 0;
    bool anySelected = false;
    for (const auto& ref : _pages) {
        if (const ShopPageUI* page = ref.get(); page != nullptr && !anySelected) {
            anySelected = page->TryGetSelectedItemId(selectedId);
        }
    }
    EnumClickResult outcome = EnumClickResult::None;
    // anySelected is tested as well because selectedId starts at 0, which would otherwise match an
    // item whose protoId is 0.
    const bool sameAsSelected = anySelected && selectedId == itemConf.itemAmount.protoId;
    if (!sameAsSelected) {
        if (state.IsHas && !state.IsEquipped) {
            _shop->TryEquipItem(itemConf);
            outcome = EnumClickResult::Equipped;
        }
    } else if (state.IsEquipped) {
        outcome = EnumClickResult::None;
    } else if (state.IsHas) {
        _shop->TryEquipItem(itemConf);
        outcome = EnumClickResult::Equipped;
    } else if (!_shop->HaveMoney(itemConf.price)) {
        outcome = EnumClickResult::NoMoney;
    } else if (NeedPurchaseConfirmation) {
        // Nothing is reported or selected yet: the callback is kept, and OnConfirmation finishes
        // the tap.
        AskForConfirmation(itemConf, std::move(result));
        return;
    } else {
        BuyAndEquip(itemConf);
        outcome = EnumClickResult::Purchased;
    }
    ReportAndSelect(itemConf, outcome, result);
}

void BaseMarketSectionUI::ReportAndSelect(const ConfBaseShopItem& item, EnumClickResult outcome,
                                          const ItemClickResult& result) {
    // The callback runs before the selection moves, so during it SelectedItem() still gives the
    // previous item.
    if (result) {
        result(outcome);
    }
    ChangeSelectedItem(item, true);
}

void BaseMarketSectionUI::BuyAndEquip(const ConfBaseShopItem& item) {
    _shop->TryBuyItem(item);
    _shop->TryEquipItem(item);
    RefreshTiles();
}

void BaseMarketSectionUI::AskForConfirmation(const ConfBaseShopItem& item, ItemClickResult result) {
    _itemClickResult = std::move(result);
    ConfirmationWindow* window = UI::GetOrCreateWindow<ConfirmationWindow>();
    _confirmationWindow = window;
    window->SetItemForBuy(item);
    window->UpdateView();
    // GetOrCreateWindow may return the window of an earlier request, so the old subscription is
    // dropped first; otherwise one answer could run OnConfirmation twice.
    window->OnHaveResult.Unsubscribe(_confirmationToken);
    _confirmationToken = window->OnHaveResult.Subscribe(
        *this, [this](const ConfBaseShopItem& i, EnumClickResult r) { OnConfirmation(i, r); });
    window->Show();
}

void BaseMarketSectionUI::OnConfirmation(const ConfBaseShopItem& item, EnumClickResult result) {
    if (ConfirmationWindow* window = _confirmationWindow.get()) {
        window->OnHaveResult.Unsubscribe(_confirmationToken);
    }
    _confirmationToken = 0;
    if (result == EnumClickResult::Purchased) {
        BuyAndEquip(item);
    }
    // The callback is taken out of the member before it is called, so if it starts another
    // confirmation, the callback stored for that one isn't wiped here. The explicit null is needed
    // because a moved-from std::function has an unspecified state.
    ItemClickResult kept = std::move(_itemClickResult);
    _itemClickResult = nullptr;
    ReportAndSelect(item, result, kept);
}

}  // namespace game
