// Raising an event while its callbacks change its list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(EventTest, RaisesInSubscriptionOrderWithArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    event.Subscribe(
        [&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event.Subscribe(
        [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.Raise(1, "x");
    event(2, "y");
    EXPECT_THAT(calls, ElementsAre("a1x", "b1x", "a2y", "b2y"));
}

TEST(EventTest, SubscribingDuringRaiseTakesEffectOnTheNextRaise) {
    Event<> event;
    std::vector<std::string> calls;
    bool added = false;
    event.Subscribe([&] {
        calls.push_back("first");
        if (!added) {
            added = true;
            event.Subscribe([&] { calls.push_back("added"); });
        }
    });
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("first"));
    calls.clear();
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST(EventTest, UnsubscribingDuringRaiseTakesEffectOnTheNextRaise) {
    Event<> event;
    std::vector<std::string> calls;
    Event<>::Token self = 0;
    Event<>::Token later = 0;
    self = event.Subscribe([&] {
        calls.push_back("once");
        EXPECT_TRUE(event.Unsubscribe(self));
        EXPECT_TRUE(event.Unsubscribe(later));
    });
    later = event.Subscribe([&] { calls.push_back("later"); });
    event.Subscribe([&] { calls.push_back("stays"); });
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("once", "later", "stays"));
    calls.clear();
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("stays"));
}

TEST(EventTest, UnsubscribeRemovesExactlyOneEntry) {
    Event<> event;
    int count = 0;
    auto bump = [&] { ++count; };
    const auto first = event.Subscribe(bump);
    event.Subscribe(bump);
    EXPECT_EQ(event.Count(), 2U);
    EXPECT_TRUE(event.Unsubscribe(first));
    EXPECT_FALSE(event.Unsubscribe(first));
    EXPECT_FALSE(event.Unsubscribe(12345));
    event.Raise();
    EXPECT_EQ(count, 1);
}

TEST(EventTest, ClearDuringRaiseFinishesThisRaise) {
    Event<> event;
    std::vector<std::string> calls;
    event.Subscribe([&] {
        calls.push_back("clears");
        event.Clear();
    });
    event.Subscribe([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("clears", "second"));
    EXPECT_TRUE(event.Empty());
    calls.clear();
    event.Raise();
    EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
}  // namespace engine
