/*
 * Builds the store's tabs: each constructor finds the market record, then BuildSections pairs
 * every section's preview path with a newly created shop.
 */
#include "game/economy/Market.h"

#include "game/economy/ShopFactory.h"

namespace game {

Market::Market(Configs& configs, std::string_view confPath, Inventory& inventory)
    : _conf(configs.Get<ConfBaseMarket>(confPath)) {
    BuildSections(configs, inventory);
}

Market::Market(Configs& configs, uint32_t confId, Inventory& inventory)
    : _conf(configs.Get<ConfBaseMarket>(confId)) {
    BuildSections(configs, inventory);
}

void Market::BuildSections(Configs& configs, Inventory& inventory) {
    // The count is known, so storage is allocated once and sections are not moved while it fills.
    _sections.reserve(_conf.sections.size());
    for (const ConfBaseMarketSection& section : _conf.sections) {
        _sections.push_back(MarketSection{
            section.previewPath, ShopFactory::CreateShop(configs, section.shopProto, inventory)});
    }
}

}  // namespace game
