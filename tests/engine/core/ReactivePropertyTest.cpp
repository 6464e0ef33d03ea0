/*
 * Checks what a ReactiveProperty tells its subscribers and when each kind of subscription ends. A
 * callback runs once with the current value while it subscribes, then again on each real change,
 * so the tests compare the recorded values or call counts. A subscription ends with its scope,
 * with its owner or through its token.
 */
#include "engine/core/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

TEST(ReactivePropertyTest, TellsTheCurrentValueOnSubscribeThenEveryChange) {
    ReactiveProperty<bool> available(false);
    std::vector<bool> heard;
    Subscription subscription =
        available.SubscribeScoped([&heard](const bool& value) { heard.push_back(value); });
    available.SetValue(true);
    available.SetValue(true);  // no change, nothing to tell
    available = false;
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(available.Value());
}

TEST(ReactivePropertyTest, AnOwnersSubscriptionEndsWithTheOwner) {
    World world;
    GameObject& owner = world.CreateGameObject("Listener");
    ReactiveProperty<int> count(1);
    std::vector<int> heard;
    count.Subscribe(owner, [&heard](const int& value) { heard.push_back(value); });
    count = 2;
    // Takes effect at once, without a frame being stepped, so the next assignment already finds no
    // subscriber.
    world.DestroyImmediate(owner);
    count = 3;
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(count.SubscriberCount(), 0U);
}

TEST(ReactivePropertyTest, ScopedAndTokenSubscriptionsEndWhenAsked) {
    ReactiveProperty<int> count;
    int scopedCalls = 0;
    int tokenCalls = 0;
    {
        Subscription scoped = count.SubscribeScoped([&](const int&) { ++scopedCalls; });
        const auto token = count.Subscribe([&](const int&) { ++tokenCalls; });
        count = 1;
        EXPECT_TRUE(count.Unsubscribe(token));
    }
    count = 2;
    EXPECT_EQ(scopedCalls, 2);  // on subscribe and at 1
    EXPECT_EQ(tokenCalls, 2);
}

}  // namespace
}  // namespace engine
