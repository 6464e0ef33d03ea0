#pragma once

#include <string>

#include "tests/support/LoopbackHttpServer.h"

namespace test_support {

// A trusted-time server on loopback for whole games: where the daily and offline rewards are
// switched on (the developer build) the game asks one at start, and a run without a network
// would otherwise log that it cannot reach one.
class TrustedTimeServer {
public:
    TrustedTimeServer() { _server.AnswerWith(200, {"Date: Thu, 24 Dec 2026 06:00:00 GMT"}); }

    std::string Url() const { return _server.Url(); }
    // The command-line option that sends the game to it.
    std::string Option() const { return "--time-server " + Url(); }

private:
    LoopbackHttpServer _server;
};

}  // namespace test_support
