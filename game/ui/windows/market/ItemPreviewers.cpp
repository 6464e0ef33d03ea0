/*
 * Puts a 3D model of the chosen shop item under a previewer object and swaps it when the choice
 * changes. CreateItemPreview picks the previewer class by shop type and loads the shade material.
 * Each ChangeItem then goes through ReplacePreview, which builds the new model and leaves it in
 * _previewObject for Show and Hide. The material has to be loaded before a shaded item is shown,
 * which the factory sees to.
 */
#include "game/ui/windows/market/ItemPreviewers.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/base/Assets.h"
#include "game/base/NullReferenceError.h"
#include "game/base/TypeName.h"

namespace game {

namespace {

std::string ShopTypeName(EnumShopType type) {
    switch (type) {
        case EnumShopType::NONE:
            return "NONE";
        case EnumShopType::SKIN:
            return "SKIN";
        case EnumShopType::CONSUMABLE:
            return "CONSUMABLE";
        case EnumShopType::ANIMATION:
            return "ANIMATION";
    }
    // Reached only by a value outside the listed enumerators, which is then printed as its number:
    // a cast from 9 gives "9".
    return std::to_string(static_cast<int>(type));
}

void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    engine::Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        SetLayerRecursively(t.GetChild(i).gameObject(), layer);
    }
}

}  // namespace

void BaseItemPreviewer::LoadShadeMaterial() {
    auto* renderer = Assets::Load<engine::MeshRenderer>(kShadeMaterialPath);
    // The material is held by value, so shading later needs no further load.
    _shadeMaterial = renderer->material;
}

void BaseItemPreviewer::Show(bool /*skipAnimation*/) {
    // Without a model there is nothing to switch. Show and Hide act on the model alone and leave
    // the previewer object active.
    if (engine::GameObject* preview = _previewObject.get()) {
        preview->SetActive(true);
    }
}

void BaseItemPreviewer::Hide(bool /*skipAnimation*/) {
    if (engine::GameObject* preview = _previewObject.get()) {
        preview->SetActive(false);
    }
}

void BaseItemPreviewer::ReplacePreview(const ConfBaseShopItem& itemConf, bool needShade) {
    // Look the template up first, so an item without a model keeps the old preview.
    const engine::Template* tpl = Assets::Load<engine::Template>(itemConf.previewPath);
    if (engine::GameObject* old = _previewObject.get()) {
        world().Destroy(*old);
    }
    engine::GameObject& preview =
        world().GetServer<engine::Resources>()->Instantiate(world(), *tpl, &transform());
    preview.transform().SetLocalPosition(engine::Vec3(0.0F));
    // The whole model takes the previewer's layer as it is now; a later change of that layer
    // doesn't reach a model already built.
    SetLayerRecursively(preview, gameObject().layer());
    if (needShade) {
        std::vector<engine::MeshRenderer*> renderers;
        preview.GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* renderer : renderers) {
            // Only this instance's renderers are changed. Unshading needs no step of its own,
            // because the next ChangeItem builds a fresh model from the template.
            renderer->material = _shadeMaterial;
        }
    }
    _previewObject = preview;
}

void ConsumableItemPreviewer::ChangeItem(const ConfBaseShopItem& itemConf, bool needShade) {
    ReplacePreview(itemConf, needShade);
    // Stored last, so if the template fails to load, the config still matches the model on show.
    _itemConf = &itemConf;
}

void SkinItemPreviewer::ChangeItem(const ConfBaseShopItem& itemConf, bool needShade) {
    // The type is checked before anything is replaced. The check relies on the real type of the
    // config object, not on the shop it came from.
    const auto* skin = dynamic_cast<const ConfSkinShopItem*>(&itemConf);
    if (skin == nullptr) {
        throw std::runtime_error("SkinShopItemPreviewer: invalid type for item config " +
                                 ShortTypeName(typeid(itemConf)));
    }
    ReplacePreview(itemConf, needShade);
    _itemConf = skin;
}

BaseItemPreviewer& FactorySectionItemPreview::CreateItemPreview(EnumShopType shopType) {
    if (shopType != EnumShopType::CONSUMABLE && shopType != EnumShopType::SKIN) {
        throw std::runtime_error("Doesn't have item preview for shop type " +
                                 ShopTypeName(shopType));
    }
    engine::World& world = engine::World::Current();
    const bool skin = shopType == EnumShopType::SKIN;
    engine::GameObject& object = world.CreateGameObject(skin ? "SkinPreview" : "ConsumablePreview");
    BaseItemPreviewer* previewer = nullptr;
    if (skin) {
        previewer = &object.AddComponent<SkinItemPreviewer>();
    } else {
        previewer = &object.AddComponent<ConsumableItemPreviewer>();
    }
    try {
        previewer->LoadShadeMaterial();
    } catch (...) {
        // The object already exists in the world by now, so it is destroyed before the error goes
        // on; otherwise an empty preview object would stay behind.
        world.Destroy(object);
        throw;
    }
    return *previewer;
}

}  // namespace game
