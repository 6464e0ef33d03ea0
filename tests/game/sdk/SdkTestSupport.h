/*
 * Supplies test doubles for the advertising, analytics, attribution and social-login interfaces.
 * The code under test takes ownership of a double, so the first three write their results into an
 * object the test owns and passes in by reference. That object has to stay alive for as long as
 * calls can arrive. The social client instead keeps public fields, which a test reads and sets
 * through a reference taken before handing it over.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/sdk/AnalyticsClient.h"
#include "game/sdk/AttributionClient.h"
#include "game/sdk/IAdsSDK.h"
#include "game/sdk/SocialLoginClient.h"

namespace game::test {

// An advertising adapter that counts what it was asked to show.
class CountingAdsSDK final : public IAdsSDK {
public:
    struct Counts {
        int init = 0;
        int banners = 0;
        int interstitials = 0;
        int rewards = 0;
    };
    explicit CountingAdsSDK(Counts& counts) : _counts(counts) {}

    std::string BannerUnit() const override { return "banner"; }
    std::string InterstitialUnit() const override { return "interstitial"; }
    std::string RewardUnit() const override { return "reward"; }
    std::string SdkKey() const override { return "key"; }
    // Reports completion before returning, so the facade counts as initialised right after Init.
    // The callback must not be empty, since calling an empty std::function throws.
    void Init(std::function<void()> callback) override {
        ++_counts.init;
        callback();
    }
    // False here and true in NullAdsSDK, which lets a test tell which of the two adapters is
    // answering.
    bool HasRewardVideo() override { return false; }
    bool HasInterstitialVideo() override { return true; }
    void ShowBanner() override { ++_counts.banners; }
    void ShowInterstitial() override { ++_counts.interstitials; }
    // Never reports a reward or a failure back. A test that wants either calls Ads::GrantReward or
    // Ads::ReportFail itself.
    void ShowReward() override { ++_counts.rewards; }

private:
    Counts& _counts;
};

// An analytics client that writes every call down as one line of text.
class RecordingAnalyticsClient final : public IAnalyticsClient {
public:
    explicit RecordingAnalyticsClient(std::vector<std::string>& calls) : _calls(calls) {}

    // The view is copied into a string, as in the other methods, so the record does not depend on
    // the caller's buffer.
    void SetBuild(std::string_view build) override { Add("build " + std::string(build)); }
    void Initialize() override { Add("initialize"); }
    void ProgressionEvent(std::string_view status, std::string_view level) override {
        Add("progression " + std::string(status) + "|" + std::string(level));
    }
    void ResourceEvent(std::string_view flow, std::string_view currency, float amount,
                       std::string_view itemType, std::string_view itemId) override {
        // std::to_string writes six decimals, so an amount of 250 is recorded as "250.000000".
        Add("resource " + std::string(flow) + "|" + std::string(currency) + "|" +
            std::to_string(amount) + "|" + std::string(itemType) + "|" + std::string(itemId));
    }
    void AdEvent(std::string_view action, std::string_view type, std::string_view network,
                 std::string_view placement) override {
        Add("ad " + std::string(action) + "|" + std::string(type) + "|" + std::string(network) +
            "|" + std::string(placement));
    }
    void AdImpression(std::string_view network, std::string_view format) override {
        Add("impression " + std::string(network) + "|" + std::string(format));
    }

private:
    void Add(std::string line) { _calls.push_back(std::move(line)); }
    std::vector<std::string>& _calls;
};

// An attribution service whose one client writes its calls down, with the key it was got for.
class RecordingAttributionService final : public IAttributionService {
public:
    // Service and client share one list, which keeps the lookup of a client and the calls made on
    // it in their true order.
    explicit RecordingAttributionService(std::vector<std::string>& calls)
        : _calls(calls), _client(calls) {}
    // Every key gets the same client, and the key only shows up in the record. The reference is
    // valid while the service lives.
    IAttributionClient& GetClient(std::string_view key) override {
        _calls.push_back("client for '" + std::string(key) + "'");
        return _client;
    }

private:
    class Client final : public IAttributionClient {
    public:
        explicit Client(std::vector<std::string>& calls) : _calls(calls) {}
        void Connect() override { _calls.push_back("connect"); }
        void SendEvent(std::string_view eventName) override {
            _calls.push_back("event '" + std::string(eventName) + "'");
        }
        void Transaction(std::string_view productId, std::string_view currencyCode, int quantity,
                         double unitPrice, std::string_view transactionId, std::string_view receipt,
                         std::string_view signature) override {
            _calls.push_back("transaction " + std::string(productId) + "|" +
                             std::string(currencyCode) + "|" + std::to_string(quantity) + "|" +
                             std::to_string(unitPrice) + "|" + std::string(transactionId) + "|" +
                             std::string(receipt) + "|" + std::string(signature));
        }

    private:
        std::vector<std::string>& _calls;
    };

    std::vector<std::string>& _calls;
    Client _client;
};

// A social-login client that completes only when told to, as a real one does later.
class ManualSocialClient final : public ISocialLoginClient {
public:
    bool IsInitialized() const override { return initialized; }
    // Only stores the handlers. A second call replaces them, and the initialized flag stays as the
    // test left it.
    void Init(InitHandler complete, VisibilityHandler visibility) override {
        ++inits;
        onComplete = std::move(complete);
        onVisibility = std::move(visibility);
    }
    void ActivateApp() override { ++activations; }

    // Set by the test before it calls onComplete, to choose between a successful and a failed
    // login.
    bool initialized = false;
    int inits = 0;
    int activations = 0;
    // Both handlers are empty until Init has run, so a test must not call them earlier.
    InitHandler onComplete;
    VisibilityHandler onVisibility;
};

}  // namespace game::test
