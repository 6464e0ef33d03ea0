#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/economy/BaseShop.h"

namespace game {

// The view of one shop in the market screen, on an instance of the section template. This is
// the part the section factory sets up: finding the page container and taking the shop. The
// shop belongs to the market the screen holds, which outlives the view.
class BaseMarketSectionUI : public engine::Component {
public:
    static constexpr std::string_view SECTION_TEMPLATE_PATH = "UI/Templates/DefaultSection";
    static constexpr std::string_view PageTemplate = "UI/Templates/PageTemplate";
    static constexpr std::string_view PAGES_CONTAINER_PATH = "View/Content";

    // Finds the page container at "View/Content"; a template without one raises
    // NullReferenceError naming the object and the path.
    void Init();
    void SetShop(BaseShop& shop) { _shop = &shop; }

    BaseShop* Shop() const { return _shop; }
    bool NeedPurchaseConfirmation = false;
    engine::Transform* PagesContainer() const { return _pagesContainer; }

private:
    BaseShop* _shop = nullptr;
    engine::Transform* _pagesContainer = nullptr;
};

}  // namespace game
