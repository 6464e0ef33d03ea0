/*
 * Passes the game's progress, resource and advertisement events to an analytics client, turning
 * enumeration values into fixed text on the way. CreateClient chooses between the file log and the
 * null client, and the constructor takes ownership of whichever it is given. Init names the build,
 * starts the client and then subscribes it to the advertising facade's impressions. The Add
 * methods look up their names before they call the client, so an invalid value throws without
 * recording anything.
 */
#include "game/sdk/AnalyticsSDK.h"

#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "game/base/Settings.h"
#include "game/sdk/Ads.h"
#include "game/sdk/AnalyticsLog.h"

namespace game {

namespace {

// An enum variable can hold a number that matches no member, for instance after a cast. Since this
// never returns, the NameOf functions can end with it and need no fallback value.
[[noreturn]] void OutOfRange(const char* enumName, int32_t value) {
    throw std::invalid_argument(std::string(enumName) + " has no member " + std::to_string(value));
}

}  // namespace

// A null client is replaced by one that drops everything, so _client can be used without checks.
AnalyticsSDK::AnalyticsSDK(std::unique_ptr<IAnalyticsClient> client)
    : _client(client ? std::move(client) : std::make_unique<NullAnalyticsClient>()) {}

std::unique_ptr<IAnalyticsClient> AnalyticsSDK::CreateClient() {
    if constexpr (Settings::ANALYTICS_LOG_ENABLE) {
        engine::World* world = engine::World::CurrentOrNull();
        // The log needs a directory to write to; without a world or a data directory, control
        // falls through to the null client.
        if (world != nullptr && !world->paths().dataDir.empty()) {
            auto log = std::make_unique<AnalyticsLog>(world->paths().dataDir /
                                                      std::string(AnalyticsLog::kFileName));
            // The flusher keeps the log's raw address, which stays valid because returning the
            // unique_ptr moves only the ownership.
            log->FlushOnPauseAndQuitOf(*world);
            return log;
        }
    }
    return std::make_unique<NullAnalyticsClient>();
}

void AnalyticsSDK::Init() {
    // Set before Initialize because the file log writes the build into its start line.
    _client->SetBuild(Settings::VERSION);
    _client->Initialize();
    // This listens to the advertising state that is current when Init runs. The callback uses this
    // object's _client; _impressions is declared after _client, so it is destroyed before it.
    _impressions = Ads::OnImpression().SubscribeScoped(
        [this](const AdImpression& shown) { _client->AdImpression(shown.network, shown.format); });
}

void AnalyticsSDK::AddProgressionEvent(EnumProductProgressStatus status,
                                       const std::string& progression) {
    _client->ProgressionEvent(NameOf(status), progression);
}

void AnalyticsSDK::AddResourcesEvent(EnumProductResourcesFlow flow, const std::string& currency,
                                     float amount, const std::string& itemType,
                                     const std::string& itemId) {
    _client->ResourceEvent(NameOf(flow), currency, amount, itemType, itemId);
}

void AnalyticsSDK::AddAdEvent(EnumProductAdAction adAction, EnumProductAdType adType,
                              const std::string& adSdkName, const std::string& adPlacement) {
    // Both names first: a bad type must not leave half an event behind.
    const std::string_view action = NameOf(adAction);
    const std::string_view type = NameOf(adType);
    _client->AdEvent(action, type, adSdkName, adPlacement);
}

// The switch has no default, so a compiler that checks enum switches can point out a member added
// without a name. The returned views refer to string literals and stay valid for the whole run.
std::string_view AnalyticsSDK::NameOf(EnumProductProgressStatus status) {
    switch (status) {
        case EnumProductProgressStatus::START:
            return "start";
        case EnumProductProgressStatus::COMPLETE:
            return "complete";
        case EnumProductProgressStatus::FAIL:
            return "fail";
        case EnumProductProgressStatus::UNDEFINED:
            return "undefined";
    }
    OutOfRange("EnumProductProgressStatus", static_cast<int32_t>(status));
}

std::string_view AnalyticsSDK::NameOf(EnumProductResourcesFlow flow) {
    switch (flow) {
        case EnumProductResourcesFlow::SINK:
            return "sink";
        case EnumProductResourcesFlow::SOURCES:
            // The text is singular although the member is SOURCES; log readers have to match
            // "source".
            return "source";
        case EnumProductResourcesFlow::UNDEFINED:
            return "undefined";
    }
    OutOfRange("EnumProductResourcesFlow", static_cast<int32_t>(flow));
}

std::string_view AnalyticsSDK::NameOf(EnumProductAdAction action) {
    switch (action) {
        case EnumProductAdAction::CLICKED:
            return "clicked";
        case EnumProductAdAction::LOADED:
            return "loaded";
        case EnumProductAdAction::REQUEST:
            return "request";
        case EnumProductAdAction::SHOW:
            return "show";
        case EnumProductAdAction::FAILED_SHOW:
            return "failed show";
        case EnumProductAdAction::REWARD_RECEIVED:
            return "reward received";
        // UNDEFINED is a real member with its own text; only numbers outside the enumeration
        // throw.
        case EnumProductAdAction::UNDEFINED:
            return "undefined";
    }
    OutOfRange("EnumProductAdAction", static_cast<int32_t>(action));
}

// VIDEO and REWARDED_VIDEO keep separate names, so the two can be told apart in the recorded
// events.
std::string_view AnalyticsSDK::NameOf(EnumProductAdType type) {
    switch (type) {
        case EnumProductAdType::BANNER:
            return "banner";
        case EnumProductAdType::INTERSTITIAL:
            return "interstitial";
        case EnumProductAdType::PLAYABLE:
            return "playable";
        case EnumProductAdType::VIDEO:
            return "video";
        case EnumProductAdType::OFFER_WALL:
            return "offer wall";
        case EnumProductAdType::REWARDED_VIDEO:
            return "rewarded video";
        case EnumProductAdType::UNDEFINED:
            return "undefined";
    }
    OutOfRange("EnumProductAdType", static_cast<int32_t>(type));
}

}  // namespace game
