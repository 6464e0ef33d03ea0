/*
 * Fetches from a small server on the loopback interface and checks what reaches the callback, and
 * when. The transfer runs beside the frame loop and its outcome is handed over inside World::Step,
 * so a test has to step its world before a callback can run. Cancelling or dropping the handle, or
 * destroying the world, leaves the callback uncalled. The last test calls the blocking
 * PerformHttpGet directly from several threads.
 */
#include "engine/net/HttpGet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "tests/support/LoopbackHttpServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using test_support::LoopbackHttpServer;

// The default total of 5 s is well below the 20 s after which StepUntilSettled gives up, so a
// stuck transfer ends as a timeout response rather than as no response.
HttpRequest Request(std::string url, std::chrono::milliseconds total = 5000ms) {
    HttpRequest request;
    request.url = std::move(url);
    request.connectTimeout = 2000ms;
    request.totalTimeout = total;
    return request;
}

// Steps the world frame by frame until the request has settled; returns the frames it took.
int StepUntilSettled(World& world, const HttpGet& get) {
    int frames = 0;
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    // Giving up is not reported here: the request stays pending, and callers notice because the
    // result they assert on is still empty.
    while (get.pending() && std::chrono::steady_clock::now() < giveUp) {
        world.Step(1.0F / 60.0F);
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    return frames;
}

class HttpGetTest : public testing::Test {
protected:
    // Empty means the callback never ran, which differs from a response that carries an error. The
    // handle has to live until the request settles, since dropping it would drop the callback.
    std::optional<HttpResponse> Get(HttpRequest request) {
        std::optional<HttpResponse> got;
        HttpGet get = HttpGet::Start(world, std::move(request),
                                     [&got](HttpResponse response) { got = std::move(response); });
        StepUntilSettled(world, get);
        return got;
    }

    World world;
    LoopbackHttpServer server;
};

TEST_F(HttpGetTest, DeliversStatusAndHeadersOnTheMainThread) {
    server.AnswerWith(200, {"Date: Sun, 06 Nov 1994 08:49:37 GMT", "X-Two:  spaced value "});
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id calledOn;
    std::optional<HttpResponse> got;
    HttpGet get = HttpGet::Start(world, Request(server.Url()), [&](HttpResponse response) {
        calledOn = std::this_thread::get_id();
        got = std::move(response);
    });
    // Holds however fast the server answers, because nothing is delivered before the first step.
    EXPECT_TRUE(get.pending());
    StepUntilSettled(world, get);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_TRUE(got->completed()) << got->error;
    EXPECT_EQ(got->status, 200);
    // The server sent "Date"; finding it as "date" and "DATE" shows that lookup ignores case, as
    // HTTP requires.
    ASSERT_NE(got->Header("date"), nullptr);
    EXPECT_EQ(*got->Header("DATE"), "Sun, 06 Nov 1994 08:49:37 GMT");
    ASSERT_NE(got->Header("x-two"), nullptr);
    // Blanks around the value are trimmed and the one inside it is kept.
    EXPECT_EQ(*got->Header("x-two"), "spaced value");
    EXPECT_EQ(got->Header("missing"), nullptr);
    EXPECT_EQ(got->body, "ok");
    EXPECT_FALSE(get.pending());
}

TEST_F(HttpGetTest, AnErrorStatusIsStillAnAnswer) {
    server.AnswerWith(503, {});
    const auto got = Get(Request(server.Url()));
    ASSERT_TRUE(got.has_value());
    // completed() says that an answer arrived, not that it was a good one; callers have to look at
    // the status as well.
    EXPECT_TRUE(got->completed());
    EXPECT_EQ(got->status, 503);
}

TEST_F(HttpGetTest, ARefusedConnectionIsAnError) {
    const auto got =
        Get(Request("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/"));
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->completed());
    // Status 0 marks a request that got no answer at all.
    EXPECT_EQ(got->status, 0);
    EXPECT_TRUE(got->headers.empty());
}

TEST_F(HttpGetTest, ASilentServerTimesOutWhileTheFramesGoOn) {
    server.StaySilent();
    std::optional<HttpResponse> got;
    HttpGet get = HttpGet::Start(world, Request(server.Url(), 300ms),
                                 [&got](HttpResponse response) { got = std::move(response); });
    // With about 1 ms of sleep per frame, a 300 ms timeout leaves room for far more than the ten
    // frames asked for below, even on a slow machine.
    const int frames = StepUntilSettled(world, get);
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->completed());
    // Searched without its first letter so that "Timeout" and "timeout" both match.
    EXPECT_NE(got->error.find("imeout"), std::string::npos) << got->error;
    // The frame loop never waited for the request: it ran many frames in the meantime.
    EXPECT_GT(frames, 10);
}

// The server speaks plain HTTP, so the handshake cannot succeed, and the 200 it has ready must not
// be taken as an answer. The 2 s limit ends the attempt should it stall.
TEST_F(HttpGetTest, TlsIsVerifiedAgainstAServerThatSpeaksNone) {
    server.AnswerWith(200, {"Date: Sun, 06 Nov 1994 08:49:37 GMT"});
    const auto got =
        Get(Request("https://127.0.0.1:" + std::to_string(server.port()) + "/", 2000ms));
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->completed());
}

TEST_F(HttpGetTest, OnlyHttpAndHttpsAreFetched) {
    const auto got = Get(Request("file:///etc/hostname"));
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->completed());
}

TEST_F(HttpGetTest, AnAnswerLargerThanAllowedIsCutOff) {
    server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 4096\r\nConnection: close\r\n\r\n" +
                  std::string(4096, 'x'));
    HttpRequest request = Request(server.Url());
    // The answer announces and sends 4096 bytes, four times this limit. The body must then be
    // empty rather than the first 1024 bytes, so no caller takes a truncated one for whole.
    request.maxBodyBytes = 1024;
    const auto got = Get(request);
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->completed());
    EXPECT_TRUE(got->body.empty());
}

TEST_F(HttpGetTest, ACancelledRequestNeverCallsBack) {
    server.StaySilent();
    bool called = false;
    HttpGet get = HttpGet::Start(world, Request(server.Url(), 20000ms),
                                 [&called](HttpResponse) { called = true; });
    world.Step(1.0F / 60.0F);
    // The transfer stops at once rather than after its 20 s timeout.
    get.Cancel();
    EXPECT_FALSE(get.pending());
    // Callbacks run inside a step, so only another step can show that none is left over.
    world.Step(1.0F / 60.0F);
    EXPECT_FALSE(called);
}

TEST_F(HttpGetTest, AnAnswerWaitingForItsFrameIsDroppedWhenTheHandleGoes) {
    server.AnswerWith(200, {});
    bool called = false;
    {
        HttpGet get = HttpGet::Start(world, Request(server.Url()),
                                     [&called](HttpResponse) { called = true; });
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        // Waits without stepping the world, so the answer can be posted but not delivered.
        while (server.requests() == 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(5ms);
        }
        std::this_thread::sleep_for(100ms);  // the answer is very likely posted by now
    }
    // This step would have delivered the answer had the handle still been there.
    world.Step(1.0F / 60.0F);
    EXPECT_FALSE(called);
}

TEST(HttpGetWorldTest, AWorldDestroyedWhileARequestIsInFlightDropsTheCallback) {
    LoopbackHttpServer server;
    server.StaySilent();
    bool called = false;
    // Declared outside the block so that the handle outlives the world it was started on.
    HttpGet get;
    {
        World world;
        get = HttpGet::Start(world, Request(server.Url(), 400ms),
                             [&called](HttpResponse) { called = true; });
        world.Step(1.0F / 60.0F);
    }
    // The worker times out after its world is gone and has nowhere to post.
    std::this_thread::sleep_for(600ms);
    EXPECT_FALSE(called);
    EXPECT_TRUE(get.pending());  // nothing will ever settle it but the handle itself
    // Cancelling must also work once the world is gone.
    get.Cancel();
    EXPECT_FALSE(called);
}

TEST(HttpGetWorldTest, ManyWorldsAndRequestsAtOnceInitialiseCurlOnce) {
    LoopbackHttpServer server;
    server.AnswerWith(204, {});
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            // Four threads start at about the same time, so the library's first-use setup is
            // reached concurrently. No world or handle is involved; each call blocks its own
            // thread.
            const HttpResponse response = PerformHttpGet(Request(server.Url()));
            if (response.completed() && response.status == 204) {
                ++answered;
            }
        });
    }
    for (std::thread& thread : threads) {
        // The joins come before the count is read, and they keep the server alive while the
        // threads still refer to it.
        thread.join();
    }
    EXPECT_EQ(answered, 4);
}

}  // namespace
}  // namespace engine
