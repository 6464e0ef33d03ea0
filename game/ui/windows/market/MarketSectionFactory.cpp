/*
 * Builds one market section from the shared template: it checks the shop, creates the instance,
 * adds the view component and fills it with the shop's items.
 */
#include "game/ui/windows/market/MarketSectionFactory.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Assets.h"

namespace game {

BaseMarketSectionUI* MarketSectionFactory::CreateSection(BaseShop* shop,
                                                         engine::Transform* parent) {
    if (shop == nullptr) {
        throw std::runtime_error("Doesn't have shop for config ");
    }
    auto* prototype =
        Assets::Load<engine::RectTransform>(BaseMarketSectionUI::SECTION_TEMPLATE_PATH);
    engine::GameObject& instance = Assets::Create(prototype, parent)->gameObject();
    auto& section = instance.AddComponent<BaseMarketSectionUI>();
    try {
        section.Init();
    } catch (...) {
        // A broken template leaves no half-made section behind in the screen.
        engine::World::Current().Destroy(instance);
        throw;
    }
    // SetShop has to follow Init, because it creates its pages under the container that Init looks
    // up.
    section.SetShop(*shop);
    return &section;
}

}  // namespace game
