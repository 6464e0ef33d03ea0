#pragma once

#include "engine/core/Transform.h"
#include "game/economy/BaseShop.h"
#include "game/ui/windows/market/BaseMarketSectionUI.h"

namespace game {

class MarketSectionFactory {
public:
    // A new instance of the section template ("UI/Templates/DefaultSection", through Assets)
    // under parent, carrying a BaseMarketSectionUI that is initialised and holds shop. A missing
    // shop raises std::runtime_error "Doesn't have shop for config " before anything is made; a
    // missing template raises NullResourcesLoadException.
    static BaseMarketSectionUI* CreateSection(BaseShop* shop, engine::Transform* parent);
};

}  // namespace game
