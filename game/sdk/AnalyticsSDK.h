#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "game/sdk/AnalyticsClient.h"
#include "game/sdk/IProductSDK.h"

namespace game {

// The analytics adapter: maps the game's enumerations to the service's names and passes the
// rest on unchanged. A value outside its enumeration raises std::invalid_argument.
class AnalyticsSDK final : public IProductSDK {
public:
    explicit AnalyticsSDK(std::unique_ptr<IAnalyticsClient> client);

    // The build's client: the JSON-lines log in the current world's data directory when
    // Settings::ANALYTICS_LOG_ENABLE is on (and there is such a directory), else the null one.
    static std::unique_ptr<IAnalyticsClient> CreateClient();

    // Build identifier = the application's version; then the service starts and hears of
    // every advertisement shown (Ads::OnImpression).
    void Init() override;
    void AddProgressionEvent(EnumProductProgressStatus status,
                             const std::string& progression) override;
    void AddResourcesEvent(EnumProductResourcesFlow flow, const std::string& currency, float amount,
                           const std::string& itemType, const std::string& itemId) override;
    void AddAdEvent(EnumProductAdAction adAction, EnumProductAdType adType,
                    const std::string& adSdkName, const std::string& adPlacement) override;

    IAnalyticsClient& client() { return *_client; }

    static std::string_view NameOf(EnumProductProgressStatus status);
    static std::string_view NameOf(EnumProductResourcesFlow flow);
    static std::string_view NameOf(EnumProductAdAction action);
    static std::string_view NameOf(EnumProductAdType type);

private:
    std::unique_ptr<IAnalyticsClient> _client;
    engine::Subscription _impressions;
};

}  // namespace game
