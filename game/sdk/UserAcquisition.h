#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/sdk/AttributionClient.h"
#include "game/sdk/IUserAcquisitionSDK.h"

namespace game {

// The static facade to install attribution: a NullUserAcquisitionSDK until Init, the
// attribution adapter after. Per world, as Ads is. The attribution service behind it is a
// NullAttributionService unless one is given.
class UserAcquisition {
public:
    // Replaces the adapter with an AttributionSDK over the service and initialises it.
    static void Init();
    // Gives the facade its service; the adapter goes back to the null one until Init, so no
    // adapter keeps a client of the service it replaced.
    static void UseService(std::unique_ptr<IAttributionService> service);
    static IUserAcquisitionSDK& SDK();

    static void SendEvent(const std::optional<std::string>& eventName);
    static void Transaction(const std::string& productId, const std::string& currencyCode,
                            int quantity, double unitPrice, const std::string& transactionId,
                            const std::string& receipt, const std::string& signature);
    // Connects the client for Settings::ATTRIBUTION_KEY again (after a pause).
    static void Reconnect();

private:
    struct State {
        std::unique_ptr<IAttributionService> service = std::make_unique<NullAttributionService>();
        std::unique_ptr<IUserAcquisitionSDK> sdk = std::make_unique<NullUserAcquisitionSDK>();
    };
    static State& state();
};

}  // namespace game
