// Raising an event while its callbacks change its list, and subscriptions that end with their
// owner or their scope.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

// Counts heap allocations, so a test can show that a hot path allocates nothing.
#include "tests/support/CountingNew.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks how Event keeps and calls its list of callbacks, above all when that list changes while a
// raise is running. Entries are added plain and ended by token, tied to an Object and ended by its
// destruction, or held by a Subscription and ended with it. Additions and removals made by a
// callback count from the next raise, but an entry whose owner has died is skipped at once.
// Callbacks mostly append to a local calls vector, so its contents give both the order and the
// number of calls.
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
        // Without this guard each raise would subscribe one more callback, and the second raise
        // would no longer show a stable list.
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
    // Both tokens are captured by reference because they get their values only after this lambda
    // is built; by the time of the raise they are set.
    self = event.Subscribe([&] {
        calls.push_back("once");
        // The entry counts as removed at once, hence true, yet the raise in progress still calls
        // everything it started with, including later.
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
    // Subscribing the same callable twice makes two entries. The token, not the callable, tells
    // them apart, so ending the first leaves the second to bring count to 1.
    auto bump = [&] { ++count; };
    const auto first = event.Subscribe(bump);
    event.Subscribe(bump);
    EXPECT_EQ(event.Count(), 2U);
    EXPECT_TRUE(event.Unsubscribe(first));
    // A token is good for one removal; a spent one and one that matches no entry both give false
    // and change nothing.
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
        // This clears the entry of the very callback that is running, so the raise has to keep its
        // callbacks alive until it has finished.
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

// A subscriber whose callbacks reach into its own memory, so that a call after its destruction
// is a use after free (which the sanitizer build reports).
class Listener : public Object {
public:
    Listener(std::vector<std::string>& journal, std::string name)
        : _journal(&journal), _name(std::move(name)) {}
    // Passing *this ties the entry to this object's life. The callback keeps a bare this, so it
    // must not run after the destructor; each call adds a separate entry.
    void Listen(Event<>& event) {
        event.Subscribe(*this, [this] { _journal->push_back(_name); });
    }

private:
    std::vector<std::string>* _journal;
    std::string _name;
};

TEST(EventTest, AnOwnersEntriesEndWithItAndTheOthersKeepTheirOrder) {
    Event<> event;
    std::vector<std::string> calls;
    auto first = std::make_unique<Listener>(calls, "first");
    auto doomed = std::make_unique<Listener>(calls, "doomed");
    auto last = std::make_unique<Listener>(calls, "last");
    first->Listen(event);
    doomed->Listen(event);
    doomed->Listen(event);
    event.Subscribe([&] { calls.push_back("plain"); });
    last->Listen(event);
    // One entry each for first, plain and last, and two for doomed: five. The death of doomed
    // takes both of its entries, leaving three.
    EXPECT_EQ(event.Count(), 5U);

    doomed.reset();
    // Count already leaves out dead owners' entries, before any raise has had a chance to drop
    // them.
    EXPECT_EQ(event.Count(), 3U);
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "plain", "last"));
    EXPECT_EQ(event.Count(), 3U);

    first.reset();
    last.reset();
    EXPECT_EQ(event.Count(), 1U);
    EXPECT_FALSE(event.Empty());
}

TEST(EventTest, AnOwnerDestroyedByAnEarlierCallbackIsNotCalledLaterInThatRaise) {
    Event<> event;
    std::vector<std::string> calls;
    auto victim = std::make_unique<Listener>(calls, "victim");
    // Subscribed ahead of the victim's own entry, so the victim dies while its call is still to
    // come in the same raise.
    event.Subscribe([&] {
        calls.push_back("killer");
        victim.reset();
    });
    victim->Listen(event);
    event.Raise();
    // Unlike an entry ended by Unsubscribe, which still runs in the current raise, this one must
    // be skipped: its callback would read the destroyed listener's members.
    EXPECT_THAT(calls, ElementsAre("killer"));
    EXPECT_EQ(event.Count(), 1U);
}

TEST(EventTest, UnsubscribingTheEntryOfADeadOwnerReportsItGone) {
    Event<> event;
    auto owner = std::make_unique<Object>();
    const auto token = event.Subscribe(*owner, [] {});
    owner.reset();
    // The owner's death has already ended the entry, so there is nothing left to remove even
    // though no raise came between.
    EXPECT_FALSE(event.Unsubscribe(token));
    EXPECT_TRUE(event.Empty());
}

TEST(EventTest, RaisingAllocatesNothingUnlessAnOwnerHasDied) {
    Event<int> event;
    std::vector<std::string> calls;
    auto kept = std::make_unique<Listener>(calls, "kept");
    auto doomed = std::make_unique<Listener>(calls, "doomed");
    int sum = 0;
    event.Subscribe(*kept, [&](int n) { sum += n; });
    event.Subscribe(*doomed, [&](int n) { sum += 10 * n; });
    event.Subscribe([&](int n) { sum += 100 * n; });

    // Counted only after the subscriptions, which may allocate. The callbacks just add to an int,
    // so an allocation seen from here on would come from Raise itself.
    long before = test_support::AllocationCount();
    event.Raise(1);
    event.Raise(1);
    EXPECT_EQ(test_support::AllocationCount(), before);
    // Each raise adds 1 + 10 + 100 = 111, so two make 222. With doomed gone a raise adds 101,
    // giving 323 and then 424.
    EXPECT_EQ(sum, 222);

    doomed.reset();
    event.Raise(1);  // drops the dead entry: the one raise that may allocate
    EXPECT_EQ(sum, 323);
    before = test_support::AllocationCount();
    event.Raise(1);
    EXPECT_EQ(event.Count(), 2U);
    EXPECT_EQ(test_support::AllocationCount(), before);
    EXPECT_EQ(sum, 424);
}

TEST(EventTest, AScopedSubscriptionEndsWithItsScopeAndFollowsItsMoves) {
    Event<> event;
    std::vector<std::string> calls;
    {
        const Subscription scoped = event.SubscribeScoped([&] { calls.push_back("scoped"); });
        EXPECT_EQ(event.Count(), 1U);
        event.Raise();
    }
    EXPECT_TRUE(event.Empty());
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("scoped"));

    Subscription outer;
    {
        Subscription inner = event.SubscribeScoped([&] { calls.push_back("moved"); });
        // The move leaves inner holding nothing, so its destructor at the end of the block must
        // not end the entry that outer now holds.
        outer = std::move(inner);
    }
    EXPECT_EQ(event.Count(), 1U);
    // Taking another subscription ends the one held before.
    outer = event.SubscribeScoped([&] { calls.push_back("replaced"); });
    EXPECT_EQ(event.Count(), 1U);
    calls.clear();
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("replaced"));
    // Ending a subscription twice does no harm: the second call finds nothing to end.
    outer.Unsubscribe();
    outer.Unsubscribe();
    EXPECT_TRUE(event.Empty());
}

TEST(EventTest, AScopedSubscriptionEndedDuringARaiseStillRunsInThatRaise) {
    Event<> event;
    std::vector<std::string> calls;
    Subscription later;
    // Captures later by reference while it is still empty; it is filled before the raise.
    event.Subscribe([&] {
        calls.push_back("ends later");
        later.Unsubscribe();
    });
    later = event.SubscribeScoped([&] { calls.push_back("later"); });
    event.Raise();
    // Ending a Subscription follows the rule of Unsubscribe, not that of a dead owner: the raise
    // in progress still calls it.
    EXPECT_THAT(calls, ElementsAre("ends later", "later"));
    calls.clear();
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("ends later"));
}

TEST(EventTest, AnEventMayGoBeforeItsSubscriptionsAndDuringItsOwnRaise) {
    Subscription survivor;
    {
        Event<> event;
        survivor = event.SubscribeScoped([] {});
    }
    survivor.Unsubscribe();  // its event is gone: nothing to end

    // The event dies inside its own raise, with a dead owner's entry left to drop afterwards.
    auto holder = std::make_unique<Event<>>();
    auto owner = std::make_unique<Object>();
    holder->Subscribe(*owner, [] {});
    owner.reset();
    int calls = 0;
    holder->Subscribe([&] {
        ++calls;
        // Destroys the event while its Raise is still on the stack, so Raise must not touch the
        // event's members after this callback returns, not even to drop the dead entry.
        holder.reset();
    });
    holder->Raise();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, ACopyRaisesTheSameCallbacksButKeepsItsOwnList) {
    Event<> original;
    std::vector<std::string> calls;
    Subscription scoped = original.SubscribeScoped([&] { calls.push_back("scoped"); });
    Event<> copy = original;
    // Ends the entry in the original only. The copy took the callback into its own list, so the
    // one "scoped" call expected below comes from the copy.
    scoped.Unsubscribe();
    copy.Subscribe([&] { calls.push_back("copy only"); });
    original.Raise();
    copy.Raise();
    EXPECT_THAT(calls, ElementsAre("scoped", "copy only"));
}

}  // namespace
}  // namespace engine
