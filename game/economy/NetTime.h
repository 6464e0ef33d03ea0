#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/ReactiveProperty.h"
#include "engine/net/HttpGet.h"
#include "game/base/LazySingleton.h"
#include "game/base/Settings.h"
#include "game/economy/DateTime.h"

namespace engine {
class World;
}

namespace game {

// Where the trusted clock asks for the time and which device clock it corrects. A world's
// options are read once, when its NetTime is created.
struct NetTimeOptions {
    std::string server = std::string(Settings::TIME_SERVER);
    std::chrono::milliseconds timeout{Settings::TIME_SERVER_TIMEOUT_MS};
    DeviceClock deviceClock = [] { return std::chrono::system_clock::now(); };
};

// The trusted clock: the device's clock corrected by the "date" a web server reports. It asks
// when it is created and every time the application regains focus; it forgets on focus loss.
// The request runs on a worker; its answer is taken on the main thread, so every change of
// IsAvailable and every subscriber's reaction happen there.
class NetTime final : public LazySingleton<NetTime> {
public:
    using TimeDone = std::function<void(std::optional<DateTime> time, const std::string& error)>;

    static constexpr const char* kConnectError = "Can't connect with google.";

    // Before the world's NetTime is created (first NetTime::Instance()).
    static void Configure(engine::World& world, NetTimeOptions options);

    // True once a trusted time has been fetched in this focus; false at start and on every
    // focus loss.
    engine::ReactiveProperty<bool> IsAvailable{false};
    engine::ReactiveProperty<bool>& IsAvailableAsObservable() { return IsAvailable; }

    // The device's time corrected by the last trusted answer (the device's own before any).
    DateTime Time() const { return _options.deviceClock() + _timeDelta; }
    // Asks the server once; done gets its time on the main thread, or none and why not. A new
    // request, focus loss and the component's end drop the one before.
    void GetTimeAsync(TimeDone done);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    void StartCaching();

    NetTimeOptions _options;
    TimeSpan _timeDelta{};
    engine::HttpGet _request;
};

// The server's time in an answer: only a completed 2xx or 3xx answer whose "date" header is an
// exact IMF-fixdate gives one; error says what was wrong otherwise.
std::optional<DateTime> TrustedTimeOf(const engine::HttpResponse& response, std::string& error);

}  // namespace game
