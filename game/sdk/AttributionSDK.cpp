/*
 * Passes install-attribution reports to a single client, which Init fetches from the service and
 * keeps by address. Until Init has run, that address is null and both kinds of report are dropped
 * without an error.
 */
#include "game/sdk/AttributionSDK.h"

#include "game/base/Settings.h"

namespace game {

void AttributionSDK::Init() {
    // Only the address is kept, so the service and its client must outlive this adapter.
    _client = &_service.GetClient(Settings::ATTRIBUTION_KEY);
    _client->Connect();
}

void AttributionSDK::SendEvent(const std::optional<std::string>& eventName) {
    if (_client != nullptr) {
        _client->SendEvent(eventName.value_or(std::string()));
    }
}

void AttributionSDK::Transaction(const std::string& productId, const std::string& currencyCode,
                                 int quantity, double unitPrice, const std::string& transactionId,
                                 const std::string& receipt, const std::string& signature) {
    if (_client != nullptr) {
        _client->Transaction(productId, currencyCode, quantity, unitPrice, transactionId, receipt,
                             signature);
    }
}

}  // namespace game
