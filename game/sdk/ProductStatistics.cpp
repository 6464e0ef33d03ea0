/*
 * Routes analytics events to the adapter held in the current world's state, or in the process-wide
 * state while no world is current. The state is looked up again on each call, so an adapter
 * installed in one world receives nothing sent while another is current.
 */
#include "game/sdk/ProductStatistics.h"

#include "game/sdk/AnalyticsSDK.h"
#include "game/sdk/FacadeState.h"
#include "game/util/Format.h"

namespace game {

ProductStatistics::State& ProductStatistics::state() {
    return sdk_detail::FacadeState<State>();
}

void ProductStatistics::Init() {
    Init(std::make_unique<AnalyticsSDK>(AnalyticsSDK::CreateClient()));
}

void ProductStatistics::Init(std::unique_ptr<IProductSDK> sdk) {
    State& s = state();
    // A null argument becomes the null adapter, so the pointer is never left empty and the event
    // methods can use it unchecked.
    s.sdk = sdk ? std::move(sdk) : std::make_unique<NullProductSDK>();
    s.sdk->Init();
}

IProductSDK& ProductStatistics::SDK() {
    return *state().sdk;
}

void ProductStatistics::LocationEvent(EnumProductProgressStatus status, int id) {
    // The world number is fixed at 1: id 12 is sent as "world_01 - location_012".
    state().sdk->AddProgressionEvent(status, CombineLocationName(id, 1));
}

std::string ProductStatistics::CombineLocationName(int locationId, int worldId) {
    return Format("world_{0:D2} - location_{1:D3}", worldId, locationId);
}

void ProductStatistics::ResourcesEvent(EnumProductResourcesFlow flow, const std::string& currency,
                                       float amount, const std::string& itemType,
                                       const std::string& itemId) {
    state().sdk->AddResourcesEvent(flow, currency, amount, itemType, itemId);
}

void ProductStatistics::AdEvent(EnumProductAdAction adAction, EnumProductAdType adType,
                                const std::string& adSdkName, const std::string& adPlacement) {
    state().sdk->AddAdEvent(adAction, adType, adSdkName, adPlacement);
}

}  // namespace game
