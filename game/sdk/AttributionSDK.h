#pragma once

#include "game/sdk/AttributionClient.h"
#include "game/sdk/IUserAcquisitionSDK.h"

namespace game {

// The attribution adapter over the service UserAcquisition holds. Init gets the client for
// Settings::ATTRIBUTION_KEY, keeps it and connects it; calls before Init go nowhere.
class AttributionSDK final : public IUserAcquisitionSDK {
public:
    explicit AttributionSDK(IAttributionService& service) : _service(service) {}

    void Init() override;
    // A missing name is sent as the empty text.
    void SendEvent(const std::optional<std::string>& eventName) override;
    void Transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                     double unitPrice, const std::string& transactionId, const std::string& receipt,
                     const std::string& signature) override;

private:
    IAttributionService& _service;
    IAttributionClient* _client = nullptr;
};

}  // namespace game
