#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace game {

// One connection to the attribution service, for one service key.
class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;

    virtual void Connect() = 0;
    virtual void SendEvent(std::string_view eventName) = 0;
    virtual void Transaction(std::string_view productId, std::string_view currencyCode,
                             int quantity, double unitPrice, std::string_view transactionId,
                             std::string_view receipt, std::string_view signature) = 0;
};

// The attribution service: hands out its client for a key. It owns the clients, so asking
// twice for one key gives the same client (connecting it again reconnects it).
class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual IAttributionClient& GetClient(std::string_view key) = 0;
};

class NullAttributionClient final : public IAttributionClient {
public:
    void Connect() override {}
    void SendEvent(std::string_view /*eventName*/) override {}
    void Transaction(std::string_view /*productId*/, std::string_view /*currencyCode*/,
                     int /*quantity*/, double /*unitPrice*/, std::string_view /*transactionId*/,
                     std::string_view /*receipt*/, std::string_view /*signature*/) override {}
};

// A desktop build has no attribution service: one client that drops everything.
class NullAttributionService final : public IAttributionService {
public:
    IAttributionClient& GetClient(std::string_view /*key*/) override { return _client; }

private:
    NullAttributionClient _client;
};

}  // namespace game
