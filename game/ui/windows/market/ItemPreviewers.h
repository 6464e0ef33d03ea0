#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/autogen/ConfRecords.h"

namespace game {

// Shows a 3D model of a shop item: an instance of the item's preview template under the
// previewer, optionally shaded (every renderer drawn with the shade material) to tease an
// item the player can afford but does not own yet.
class BaseItemPreviewer : public engine::Component {
public:
    static constexpr std::string_view kShadeMaterialPath = "Market/shop_shade";

    // The material of the MeshRenderer on the template "Market/shop_shade"; a missing
    // template raises NullResourcesLoadException, one without a renderer NullReferenceError.
    void LoadShadeMaterial();

    virtual void ChangeItem(const ConfBaseShopItem& itemConf, bool needShade) = 0;
    virtual void Show(bool skipAnimation);
    virtual void Hide(bool skipAnimation);

    engine::GameObject* PreviewObject() const { return _previewObject.get(); }
    const engine::Material& ShadeMaterial() const { return _shadeMaterial; }

protected:
    // Replaces the preview with an instance of the item's preview template at local zero.
    void ReplacePreview(const ConfBaseShopItem& itemConf, bool needShade);

    engine::Material _shadeMaterial;
    engine::Ref<engine::GameObject> _previewObject;
};

// Previews any shop item.
class ConsumableItemPreviewer final : public BaseItemPreviewer {
public:
    void ChangeItem(const ConfBaseShopItem& itemConf, bool needShade) override;
    const ConfBaseShopItem* ItemConf() const { return _itemConf; }

private:
    const ConfBaseShopItem* _itemConf = nullptr;
};

// Previews skins only: any other item raises std::runtime_error
// "SkinShopItemPreviewer: invalid type for item config <type name>" and leaves the preview.
class SkinItemPreviewer final : public BaseItemPreviewer {
public:
    void ChangeItem(const ConfBaseShopItem& itemConf, bool needShade) override;
    const ConfSkinShopItem* ItemConf() const { return _itemConf; }

private:
    const ConfSkinShopItem* _itemConf = nullptr;
};

class FactorySectionItemPreview {
public:
    // A new scene object ("ConsumablePreview" or "SkinPreview") with the previewer for the
    // shop type, its shade loaded; any other type raises std::runtime_error
    // "Doesn't have item preview for shop type <name>" and makes nothing.
    static BaseItemPreviewer& CreateItemPreview(EnumShopType shopType);
};

}  // namespace game
