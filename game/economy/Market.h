#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/autogen/ConfRecords.h"
#include "game/configs/Configs.h"
#include "game/economy/BaseShop.h"
#include "game/persist/Inventory.h"

namespace game {

// The in-game store: one section per section of its market record, in configuration order, each
// with the shop its record names. The configuration and the inventory outlive the market.
class Market {
public:
    struct MarketSection {
        std::string PreviewPath;  // resource path of the section's tab sprite
        std::unique_ptr<BaseShop> Shop;
    };

    // The ConfBaseMarket at confPath (or with confId): a missing record raises the
    // configuration's "Invalid config: " error, and a section whose shopProto names no shop
    // record fails the whole market with ShopFactory's error.
    Market(Configs& configs, std::string_view confPath, Inventory& inventory);
    Market(Configs& configs, uint32_t confId, Inventory& inventory);

    bool ConfirmationForPurchase() const { return _conf.needPurchaseConfirmation; }
    std::span<const MarketSection> Sections() const { return _sections; }

private:
    void BuildSections(Configs& configs, Inventory& inventory);

    const ConfBaseMarket& _conf;
    std::vector<MarketSection> _sections;
};

}  // namespace game
