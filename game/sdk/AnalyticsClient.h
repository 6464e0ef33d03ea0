#pragma once

#include <string_view>

namespace game {

// The analytics service as AnalyticsSDK reaches it. A desktop build has no service of its own:
// the null client drops everything, the JSON-lines log (AnalyticsLog) keeps it in a file.
// Statuses, flows, actions and types arrive as the service's names ("start", "sink",
// "reward received", "rewarded video", ...).
class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;

    virtual void SetBuild(std::string_view build) = 0;
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(std::string_view status, std::string_view level) = 0;
    virtual void ResourceEvent(std::string_view flow, std::string_view currency, float amount,
                               std::string_view itemType, std::string_view itemId) = 0;
    virtual void AdEvent(std::string_view action, std::string_view type, std::string_view network,
                         std::string_view placement) = 0;
    virtual void AdImpression(std::string_view network, std::string_view format) = 0;
};

class NullAnalyticsClient final : public IAnalyticsClient {
public:
    void SetBuild(std::string_view /*build*/) override {}
    void Initialize() override {}
    void ProgressionEvent(std::string_view /*status*/, std::string_view /*level*/) override {}
    void ResourceEvent(std::string_view /*flow*/, std::string_view /*currency*/, float /*amount*/,
                       std::string_view /*itemType*/, std::string_view /*itemId*/) override {}
    void AdEvent(std::string_view /*action*/, std::string_view /*type*/,
                 std::string_view /*network*/, std::string_view /*placement*/) override {}
    void AdImpression(std::string_view /*network*/, std::string_view /*format*/) override {}
};

}  // namespace game
