#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/HttpDate.h"
#include "game/economy/DateTime.h"
#include "game/economy/NetTime.h"
#include "tests/support/LoopbackHttpServer.h"

namespace game::test {

using namespace std::chrono_literals;

// 2026-06-01 10:00:00 UTC, a Monday.
inline DateTime At(int day, int hour = 10, int minute = 0, int second = 0) {
    using namespace std::chrono;
    return sys_days{year{2026} / June / 1} + days{day - 1} + hours{hour} + minutes{minute} +
           seconds{second};
}

// A trusted-time server of the test's own on loopback and a device clock the test sets, for
// one world and its NetTime.
class TrustedClock {
public:
    explicit TrustedClock(engine::World& world, DateTime device = At(1)) : _world(world) {
        deviceNow = device;
        NetTimeOptions options;
        options.server = server.Url();
        options.timeout = 2000ms;
        options.deviceClock = [this] { return deviceNow; };
        NetTime::Configure(world, std::move(options));
    }

    // The server answers with this time from now on.
    void Serve(DateTime trusted) {
        server.AnswerWith(200, {"Date: " + engine::FormatImfFixdate(
                                               std::chrono::floor<std::chrono::seconds>(trusted))});
    }
    // The world's NetTime, made on first use: it asks the server at once.
    NetTime& net() { return *NetTime::Instance(); }

    // Steps frames until the clock is available (or a generous limit passes); true if it is.
    bool StepUntilAvailable() {
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (!net().IsAvailable.Value() && std::chrono::steady_clock::now() < giveUp) {
            _world.Step(1.0F / 60.0F);
            std::this_thread::sleep_for(1ms);
        }
        return net().IsAvailable.Value();
    }
    // Starts the world's NetTime against a server that reports trusted.
    void Start(DateTime trusted) {
        Serve(trusted);
        ASSERT_TRUE(StepUntilAvailable());
    }
    // The player leaves and comes back: focus lost, then regained with a new fetch.
    void ComeBack(DateTime device, DateTime trusted) {
        _world.NotifyFocus(false);
        ASSERT_FALSE(net().IsAvailable.Value());
        deviceNow = device;
        Serve(trusted);
        _world.NotifyFocus(true);
        ASSERT_TRUE(StepUntilAvailable());
    }

    DateTime deviceNow;
    test_support::LoopbackHttpServer server;

private:
    engine::World& _world;
};

}  // namespace game::test
