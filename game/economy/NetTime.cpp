/*
 * Fetches a web server's date and keeps its difference from the device clock. Creation and focus
 * gain start a request through StartCaching; the answer passes through TrustedTimeOf, and a good
 * one updates _timeDelta and then IsAvailable, to which the time rewards react. Focus loss and
 * destruction cancel the request.
 */
#include "game/economy/NetTime.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/net/HttpDate.h"
#include "engine/platform/EngineLog.h"
#include "game/util/Log.h"

namespace game {

void NetTime::Configure(engine::World& world, NetTimeOptions options) {
    world.Local<NetTimeOptions>() = std::move(options);
}

void NetTime::OnCreate() {
    _options = world().Local<NetTimeOptions>();
    StartCaching();
}

void NetTime::OnDestroy() {
    _request.Cancel();
}

void NetTime::OnApplicationFocus(bool focused) {
    if (focused) {
        StartCaching();
        return;
    }
    _request.Cancel();
    // _timeDelta is kept, so subscribers that note the moment of leaving still get the last
    // correction from Time().
    IsAvailable = false;
}

void NetTime::StartCaching() {
    GetTimeAsync([this](std::optional<DateTime> time, const std::string& error) {
        // A failure leaves IsAvailable and _timeDelta as they were.
        if (!time) {
            Log::Error(kConnectError);
            engine::EngineLog::Warning("trusted time from " + _options.server + ": " + error);
            return;
        }
        // Set before IsAvailable, since subscribers read Time() when that changes. Server 12:00:00
        // against device 11:57:30 gives a delta of +150 seconds.
        _timeDelta = *time - _options.deviceClock();
        IsAvailable = true;
    });
}

void NetTime::GetTimeAsync(TimeDone done) {
    engine::HttpRequest request;
    request.url = _options.server;
    request.connectTimeout = _options.timeout;
    request.totalTimeout = _options.timeout;
    _request = engine::HttpGet::Start(
        world(), std::move(request), [done = std::move(done)](engine::HttpResponse response) {
            std::string error;
            const std::optional<DateTime> time = TrustedTimeOf(response, error);
            done(time, error);
        });
}

std::optional<DateTime> TrustedTimeOf(const engine::HttpResponse& response, std::string& error) {
    if (!response.completed()) {
        error = response.error;
        return std::nullopt;
    }
    // Redirects count too, because the date header is enough and the body is not looked at.
    if (response.status < 200 || response.status >= 400) {
        error = "status " + std::to_string(response.status);
        return std::nullopt;
    }
    const std::string* date = response.Header("date");
    if (date == nullptr) {
        error = "no date header";
        return std::nullopt;
    }
    const auto parsed = engine::ParseImfFixdate(*date);
    if (!parsed) {
        error = "malformed date header \"" + *date + "\"";
        return std::nullopt;
    }
    return DateTime{*parsed};
}

}  // namespace game
