/*
 * Gives the attribution facade one interface to call whichever adapter is in place.
 * UserAcquisition holds the do-nothing implementation until its Init, and again after its service
 * is replaced, so its calls need no null check.
 */
#pragma once

#include <optional>
#include <string>

namespace game {

// One install-attribution adapter. A missing event name is std::nullopt.
class IUserAcquisitionSDK {
public:
    virtual ~IUserAcquisitionSDK() = default;

    // UserAcquisition::Init calls this straight after installing the adapter, before it forwards
    // any report to it.
    virtual void Init() = 0;
    virtual void SendEvent(const std::optional<std::string>& eventName) = 0;
    virtual void Transaction(const std::string& productId, const std::string& currencyCode,
                             int quantity, double unitPrice, const std::string& transactionId,
                             const std::string& receipt, const std::string& signature) = 0;
};

class NullUserAcquisitionSDK final : public IUserAcquisitionSDK {
public:
    void Init() override {}
    void SendEvent(const std::optional<std::string>& /*eventName*/) override {}
    void Transaction(const std::string& /*productId*/, const std::string& /*currencyCode*/,
                     int /*quantity*/, double /*unitPrice*/, const std::string& /*transactionId*/,
                     const std::string& /*receipt*/, const std::string& /*signature*/) override {}
};

}  // namespace game
