/*
 * Fills a page with item tiles, creating lines on demand, and keeps track of which tile is
 * selected. Init() must run before the first AddItem(), because it finds the line template that
 * LineFor() copies. AddItem() picks the line from the number of tiles so far, builds the tile and
 * hands it the page's two callbacks, so these have to be set beforehand. Selection is stored in
 * the tiles themselves; the page walks its list to change or read it, skipping tiles that no
 * longer exist.
 */
#include "game/ui/windows/market/ShopPageUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Assets.h"
#include "game/base/NullReferenceError.h"

namespace game {

void ShopPageUI::Init() {
    engine::Transform* line = transform().Find(kLineTemplateName);
    if (line == nullptr) {
        throw NullReferenceError("Shop page \"" + gameObject().name() + "\" has no child \"" +
                                 std::string(kLineTemplateName) + "\"");
    }
    _itemsLineTemplate = &line->gameObject();
    // The template line is only copied; it takes no tiles itself.
    line->gameObject().SetActive(false);
}

// An index outside the list, negative ones included, throws std::out_of_range from at(); a line
// that has been destroyed gives null.
engine::Transform* ShopPageUI::Line(int index) const {
    engine::GameObject* line = _containers.at(static_cast<size_t>(index)).get();
    return line != nullptr ? &line->transform() : nullptr;
}

// Returns the existing line at index, or appends a new one. AddItem() passes 0 for tiles 0 to 2
// and 1 for tile 3, which is when the second line gets made.
engine::Transform& ShopPageUI::LineFor(int index) {
    if (index < static_cast<int>(_containers.size())) {
        if (engine::GameObject* line = _containers[static_cast<size_t>(index)].get()) {
            return line->transform();
        }
    }
    engine::GameObject* line = Assets::Create(_itemsLineTemplate.get(), &transform());
    // Lines stack downwards from where the template line stands, one line height apart.
    if (auto* rect = line->GetComponent<engine::RectTransform>()) {
        // The new line is not in _containers yet, so the first one stays at the template's
        // position. With the template at y = -50 and a height of 100, the third line sees a size
        // of 2 and lands at -250.
        const engine::Vec2 at = rect->anchoredPosition();
        rect->SetAnchoredPosition(
            {at.x, at.y - rect->sizeDelta().y * static_cast<float>(_containers.size())});
    }
    // Numbered names make each line and tile reachable by path (the UI driver, a player's bug
    // report).
    line->SetName("Line" + std::to_string(_containers.size()));
    // Init() switched the template line off, so the copy is switched on explicitly.
    line->SetActive(true);
    _containers.emplace_back(line);
    return line->transform();
}

// SlotsCount is not consulted here, so the caller asks CanAddItem() first; a tenth tile would
// simply open a fourth line.
ShopItemUI& ShopPageUI::AddItem(const ConfBaseShopItem& itemConf) {
    engine::Transform& line = LineFor(BusySlotsCount() / kTilesPerLine);
    const std::string_view path =
        itemConf.grade == EnumGrade::LEGENDARY ? LEGENDARY_ITEM_PATH : COMMON_ITEM_PATH;
    ShopItemUI* prototype = Assets::Load<ShopItemUI>(path);
    ShopItemUI& tile = *Assets::Create(prototype, &line);
    tile.gameObject().SetName("Tile" + std::to_string(BusySlotsCount()));
    tile.Init();
    tile.gameObject().SetActive(true);
    _items.emplace_back(tile);
    // The getter has to be in place before SetItemConf(), which draws the tile at once and would
    // otherwise show it as not purchased.
    tile.StateGetter = itemStateGetter;
    tile.SetItemConf(itemConf);
    tile.OnClick = OnItemClick;
    return tile;
}

// Records are compared by address, so an equal copy of a record does not match; pass the
// configuration's own object.
bool ShopPageUI::HaveItemWithConf(const ConfBaseShopItem& conf) const {
    for (const auto& ref : _items) {
        if (const ShopItemUI* tile = ref.get(); tile != nullptr && tile->ItemConf() == &conf) {
            return true;
        }
    }
    return false;
}

// Unselects the other tiles in the same pass, so at most one record stays selected. A record that
// is not on this page clears the page's selection.
void ShopPageUI::SetSelectedItem(const ConfBaseShopItem& conf) {
    for (const auto& ref : _items) {
        if (ShopItemUI* tile = ref.get()) {
            if (tile->ItemConf() == &conf) {
                tile->Selected();
            } else {
                tile->Unselected();
            }
        }
    }
}

void ShopPageUI::ResetSelectedItem() {
    for (const auto& ref : _items) {
        if (ShopItemUI* tile = ref.get()) {
            tile->Unselected();
        }
    }
}

bool ShopPageUI::TryGetSelectedItemId(uint32_t& itemId) const {
    for (const auto& ref : _items) {
        const ShopItemUI* tile = ref.get();
        if (tile != nullptr && tile->IsSelected() && tile->ItemConf() != nullptr) {
            itemId = tile->ItemConf()->itemAmount.protoId;
            return true;
        }
    }
    itemId = 0;
    return false;
}

std::vector<ShopItemUI*> ShopPageUI::Items() const {
    std::vector<ShopItemUI*> out;
    for (const auto& ref : _items) {
        if (ShopItemUI* tile = ref.get()) {
            out.push_back(tile);
        }
    }
    return out;
}

}  // namespace game
