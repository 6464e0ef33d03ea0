/*
 * Checks a clock that takes the time from the Date header of an HTTP answer and falls back to the
 * device's own time while it has none. Requests go to a loopback server and make progress as the
 * world is stepped, so the tests alternate short frames with short sleeps until an answer or a
 * logged error appears. The cases cover good and bad answers, failed connections, loss of focus
 * and a world destroyed in the middle of a request. Where a test sets the options itself,
 * Configure comes before the first Instance call.
 */
#include "game/economy/NetTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/economy/TimeRewardTestSupport.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using engine::LogLevel;
using test::At;
using test::TrustedClock;
using test_support::LoopbackHttpServer;

class NetTimeTest : public testing::Test {
protected:
    // Declared before the clock, which is built on it, and so destroyed after it.
    engine::World world;
    TrustedClock clock{world, At(1)};
};

TEST_F(NetTimeTest, ACorrectDateCorrectsTheDeviceClock) {
    std::vector<bool> heard;
    clock.Serve(At(3, 12, 30, 15));
    engine::Subscription listen =
        clock.net().IsAvailable.SubscribeScoped([&](const bool& on) { heard.push_back(on); });
    EXPECT_EQ(clock.net().Time(), At(1));  // the device's own time until the server answers
    ASSERT_TRUE(clock.StepUntilAvailable());
    EXPECT_EQ(clock.net().Time(), At(3, 12, 30, 15));
    // Only the device clock moves here, yet the corrected time moves from 12:30:15 to 12:30:25.
    // The request count below shows that this needs no second answer.
    clock.deviceNow += 10s;
    EXPECT_EQ(clock.net().Time(), At(3, 12, 30, 25));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(clock.server.requests(), 1);
}

struct BadAnswer {
    const char* name;
    int status;
    std::vector<std::string> headers;
};

class NetTimeBadAnswerTest : public testing::TestWithParam<BadAnswer> {};

TEST_P(NetTimeBadAnswerTest, LeavesTheClockUnavailableAndSaysSo) {
    engine::test::LogCapture log;
    engine::World world;
    TrustedClock clock(world, At(1));
    clock.server.AnswerWith(GetParam().status, GetParam().headers);
    NetTime& net = clock.net();
    // A limit in real time that only keeps a failing test from hanging. The loop normally ends as
    // soon as the error is logged.
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!log.Contains(LogLevel::Error, NetTime::kConnectError) &&
           std::chrono::steady_clock::now() < giveUp) {
        world.Step(1.0F / 60.0F);
        std::this_thread::sleep_for(1ms);
    }
    // The loop waits for the constant, while this line spells the text out, so a changed message
    // fails here.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't connect with google."));
    EXPECT_FALSE(net.IsAvailable.Value());
    EXPECT_EQ(net.Time(), At(1));
}

// 1 June 2026 is a Monday, so the WrongWeekday case is wrong only in its day name. The Rfc850 and
// asctime cases give a real date in another layout, and ServerError has a correct header, so its
// status alone makes it unusable.
INSTANTIATE_TEST_SUITE_P(
    Answers, NetTimeBadAnswerTest,
    testing::Values(BadAnswer{"NoDateHeader", 200, {}},
                    BadAnswer{"Rfc850Date", 200, {"Date: Monday, 01-Jun-26 10:00:00 GMT"}},
                    BadAnswer{"AsctimeDate", 200, {"Date: Mon Jun  1 10:00:00 2026"}},
                    BadAnswer{"WrongWeekday", 200, {"Date: Sun, 01 Jun 2026 10:00:00 GMT"}},
                    BadAnswer{"EmptyDate", 200, {"Date:"}},
                    BadAnswer{"ServerError", 500, {"Date: Mon, 01 Jun 2026 10:00:00 GMT"}}),
    [](const testing::TestParamInfo<BadAnswer>& info) { return std::string(info.param.name); });

TEST(NetTimeFailureTest, ARefusedConnectionLeavesTheClockUnavailable) {
    engine::test::LogCapture log;
    engine::World world;
    NetTimeOptions options;
    options.server = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/";
    options.timeout = 2000ms;
    options.deviceClock = [] { return At(1); };
    NetTime::Configure(world, options);
    NetTime& net = *NetTime::Instance();
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!log.Contains(LogLevel::Error, NetTime::kConnectError) &&
           std::chrono::steady_clock::now() < giveUp) {
        world.Step(1.0F / 60.0F);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, NetTime::kConnectError));
    EXPECT_FALSE(net.IsAvailable.Value());
}

TEST(NetTimeFailureTest, ASilentServerTimesOutWhileTheGameGoesOn) {
    engine::test::LogCapture log;
    engine::World world;
    LoopbackHttpServer server;
    server.StaySilent();
    NetTimeOptions options;
    options.server = server.Url();
    // Far below the ten seconds the loop allows, so the request's own timeout ends the wait.
    options.timeout = 300ms;
    options.deviceClock = [] { return At(1); };
    NetTime::Configure(world, options);
    NetTime& net = *NetTime::Instance();
    // If a step blocked until the timeout, only a frame or so would pass before the error. More
    // than ten shows that the request does not hold up the frames.
    int frames = 0;
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!log.Contains(LogLevel::Error, NetTime::kConnectError) &&
           std::chrono::steady_clock::now() < giveUp) {
        world.Step(1.0F / 60.0F);
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, NetTime::kConnectError));
    EXPECT_FALSE(net.IsAvailable.Value());
    EXPECT_GT(frames, 10);  // the frames went on while the server kept quiet
}

TEST_F(NetTimeTest, FocusLossForgetsAndFocusGainAsksAgain) {
    clock.Start(At(2));
    clock.ComeBack(At(1, 11), At(5, 8));
    EXPECT_EQ(clock.net().Time(), At(5, 8));
    // One request belongs to the start and one to the return, so the time from before the focus
    // loss is not reused.
    EXPECT_EQ(clock.server.requests(), 2);
}

TEST_F(NetTimeTest, AnAnswerArrivingAfterFocusLossIsNotTaken) {
    clock.server.StaySilent();
    NetTime& net = clock.net();
    // Stepping once before the focus loss gives the request a chance to get under way. The server
    // answers only after the loss.
    world.Step(1.0F / 60.0F);
    world.NotifyFocus(false);
    clock.Serve(At(4));
    // Gives a late answer time to arrive, so that the checks below do not pass merely because they
    // ran too early.
    for (int i = 0; i < 20; ++i) {
        world.Step(1.0F / 60.0F);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(net.IsAvailable.Value());
    EXPECT_EQ(net.Time(), At(1));
}

// The server is declared outside the inner scope, so it outlives the world and the request is
// still unanswered when the world goes. The five-second timeout cannot expire within the single
// frame.
TEST(NetTimeWorldTest, AWorldDestroyedWhileItsClockAsksDoesNotCrash) {
    LoopbackHttpServer server;
    server.StaySilent();
    {
        engine::World world;
        NetTimeOptions options;
        options.server = server.Url();
        options.timeout = 5000ms;
        NetTime::Configure(world, options);
        NetTime::Instance();
        world.Step(1.0F / 60.0F);
    }
    SUCCEED() << "the request was dropped with its world";
}

// Calls the parsing function directly, without a server. A redirect status and a lower-case header
// name are both accepted, but the same answer is refused once it carries a transport error, and
// that error's text is passed on.
TEST(TrustedTimeOfTest, TakesOnlyACompletedAnswerWithAnExactDate) {
    engine::HttpResponse answer;
    answer.status = 301;
    answer.headers = {{"Location", "https://www.example.com/"},
                      {"date", "Mon, 01 Jun 2026 10:00:00 GMT"}};
    std::string error;
    EXPECT_EQ(TrustedTimeOf(answer, error), std::optional<DateTime>(At(1)));
    answer.error = "Timeout was reached";
    EXPECT_FALSE(TrustedTimeOf(answer, error).has_value());
    EXPECT_EQ(error, "Timeout was reached");
}

}  // namespace
}  // namespace game
