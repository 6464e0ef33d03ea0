// Singletons belong to one world: a world made while another lives, or after it, sees only its
// own.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/World.h"
#include "game/base/LazySingleton.h"
#include "game/base/Singleton.h"

namespace {

// Has to be placed in a world by hand; until then Instance() returns null.
class Gate : public game::Singleton<Gate> {};
// Needs no placing: the first Instance() call creates it, together with its object.
class Clock : public game::LazySingleton<Clock> {};
// Slow to create, so that two first accesses at once overlap.
class SlowClock : public game::LazySingleton<SlowClock> {
public:
    void OnCreate() override {
        ++created;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Counts across all worlds, and is atomic because OnCreate may run on either of the test's
    // threads.
    static inline std::atomic<int> created{0};
};

Gate& PlaceGate(engine::World& world) {
    return world.CreateGameObject("Gate").AddComponent<Gate>();
}

TEST(SingletonTest, ANestedWorldSeesOnlyItsOwnSingletonAndTheOuterKeepsItsOwn) {
    engine::World outer;
    Gate& outerGate = PlaceGate(outer);
    ASSERT_EQ(Gate::Instance(), &outerGate);
    {
        engine::World inner;
        // The newest living world is the one asked, and it has no gate yet; the outer gate must
        // not show through.
        EXPECT_EQ(Gate::Instance(), nullptr);
        Gate& innerGate = PlaceGate(inner);
        EXPECT_EQ(Gate::Instance(), &innerGate);
        // Adding the component is enough to make its object persistent in its world.
        EXPECT_TRUE(inner.IsPersistent(innerGate.gameObject()));
    }
    // With the inner world gone, lookups return to the outer one, whose gate was left alone.
    EXPECT_EQ(Gate::Instance(), &outerGate);
}

TEST(SingletonTest, ALazySingletonIsMadeOncePerWorld) {
    auto first = std::make_unique<engine::World>();
    Clock* outer = Clock::Instance();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(&outer->gameObject().world(), first.get());
    {
        engine::World inner;
        Clock* nested = Clock::Instance();
        ASSERT_NE(nested, outer);
        EXPECT_EQ(&nested->gameObject().world(), &inner);
        EXPECT_EQ(Clock::Instance(), nested);
    }
    EXPECT_EQ(Clock::Instance(), outer);
    // Repeated access, with a nested world in between, must not have added a second clock.
    EXPECT_EQ(first->FindObjectsOfType<Clock>().size(), 1U);

    // A world made after the first one has gone makes its own.
    first.reset();
    engine::World next;
    Clock* later = Clock::Instance();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(&later->gameObject().world(), &next);
    EXPECT_EQ(next.FindObjectsOfType<Clock>().size(), 1U);
}

TEST(SingletonTest, TwoFirstAccessesAtOnceMakeOneLazySingleton) {
    engine::World world;
    SlowClock* seen[2] = {nullptr, nullptr};
    // Each thread writes only its own slot, and both are joined before the slots are read, so the
    // test adds no race of its own.
    std::thread a([&] { seen[0] = SlowClock::Instance(); });
    std::thread b([&] { seen[1] = SlowClock::Instance(); });
    a.join();
    b.join();
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(SlowClock::created, 1);
    // The creation count alone would miss a component added without OnCreate, so the world is
    // searched too.
    EXPECT_EQ(world.FindObjectsOfType<SlowClock>().size(), 1U);
}

}  // namespace
