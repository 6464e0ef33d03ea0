/*
 * Holds the attribution service and the adapter built over it, and forwards reports to that
 * adapter. Both sit in the same per-world or process-wide state, because the adapter refers to the
 * service. A custom service has to be given before Init, since giving one discards the adapter in
 * use.
 */
#include "game/sdk/UserAcquisition.h"

#include "game/base/Settings.h"
#include "game/sdk/AttributionSDK.h"
#include "game/sdk/FacadeState.h"

namespace game {

UserAcquisition::State& UserAcquisition::state() {
    return sdk_detail::FacadeState<State>();
}

void UserAcquisition::Init() {
    State& s = state();
    s.sdk = std::make_unique<AttributionSDK>(*s.service);
    s.sdk->Init();
}

void UserAcquisition::UseService(std::unique_ptr<IAttributionService> service) {
    State& s = state();
    // The adapter first: it points into the service.
    s.sdk = std::make_unique<NullUserAcquisitionSDK>();
    // A null argument selects the null service, so Init and Reconnect can dereference the pointer
    // unchecked.
    s.service = service ? std::move(service) : std::make_unique<NullAttributionService>();
}

IUserAcquisitionSDK& UserAcquisition::SDK() {
    return *state().sdk;
}

void UserAcquisition::SendEvent(const std::optional<std::string>& eventName) {
    state().sdk->SendEvent(eventName);
}

void UserAcquisition::Transaction(const std::string& productId, const std::string& currencyCode,
                                  int quantity, double unitPrice, const std::string& transactionId,
                                  const std::string& receipt, const std::string& signature) {
    state().sdk->Transaction(productId, currencyCode, quantity, unitPrice, transactionId, receipt,
                             signature);
}

void UserAcquisition::Reconnect() {
    // Asks the service directly instead of the adapter, so the client is reached even while the
    // null adapter is in place.
    state().service->GetClient(Settings::ATTRIBUTION_KEY).Connect();
}

}  // namespace game
