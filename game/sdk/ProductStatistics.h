#pragma once

#include <memory>
#include <string>

#include "game/sdk/IProductSDK.h"

namespace game {

// The static facade to product analytics: a NullProductSDK until Init, the analytics adapter
// after. Per world, as Ads is.
class ProductStatistics {
public:
    // Replaces the adapter with an AnalyticsSDK over the build's analytics client and
    // initialises it.
    static void Init();
    // The same with a given adapter (a test's, a tool's).
    static void Init(std::unique_ptr<IProductSDK> sdk);
    static IProductSDK& SDK();

    static void LocationEvent(EnumProductProgressStatus status, int id);
    // "world_{0:D2} - location_{1:D3}": (7, 1) is "world_01 - location_007".
    static std::string CombineLocationName(int locationId, int worldId);
    static void ResourcesEvent(EnumProductResourcesFlow flow, const std::string& currency,
                               float amount, const std::string& itemType,
                               const std::string& itemId);
    static void AdEvent(EnumProductAdAction adAction, EnumProductAdType adType,
                        const std::string& adSdkName, const std::string& adPlacement);

private:
    struct State {
        std::unique_ptr<IProductSDK> sdk = std::make_unique<NullProductSDK>();
    };
    static State& state();
};

}  // namespace game
