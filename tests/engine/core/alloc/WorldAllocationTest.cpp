// Counts heap allocations over steady frames of a busy world; the counting operator new is
// this program's own.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/CountingNew.h"

namespace engine {
namespace {

// Loads a world with components that update every frame and routines that wait in four different
// ways, runs it until its storage has grown, and then counts allocations over 600 further frames
// in which objects and components are also destroyed. The order matters: creation, the first waits
// and the first destroys must all happen before the counted window. A zero would also come from a
// counter that sees nothing, so a second test creates an object and expects a count above zero.
constexpr float kFrame = 1.0F / 60.0F;

class Spinner : public Component {
public:
    void OnUpdate() override { angle += time().deltaTime; }
    void OnLateUpdate() override { angle -= time().deltaTime / 2.0F; }
    void OnFixedUpdate() override { ++steps; }
    float angle = 0.0F;
    int steps = 0;
};

// Keeps one routine of each kind of wait running for as long as it lives.
class Waiter : public Component {
public:
    // All four loops are endless and start once, during the warm-up. The main test makes 64 * 2 +
    // 16 = 144 of these components, hence 576 routines.
    void OnStart() override {
        StartRoutine(EveryFrame());
        StartRoutine(EveryScaledSecond());
        StartRoutine(EveryRealHalfSecond());
        StartRoutine(WhenTicked());
    }
    int frames = 0;
    int seconds = 0;
    int halves = 0;
    int conditions = 0;

private:
    Routine EveryFrame() {
        for (;;) {
            ++frames;
            co_await NextFrame{};
        }
    }
    Routine EveryScaledSecond() {
        for (;;) {
            co_await Seconds{1.0F};
            ++seconds;
        }
    }
    Routine EveryRealHalfSecond() {
        for (;;) {
            co_await RealSeconds{0.5F};
            ++halves;
        }
    }
    Routine WhenTicked() {
        for (;;) {
            co_await Until{[this] { return frames % 7 == 0; }};
            ++conditions;
            // Without this wait the condition would still hold in the same frame, since frames has
            // not moved on, and the loop could go round again at once.
            co_await NextFrame{};
        }
    }
};

// The std::function is built by the caller before the first reading, so storage it may need for
// itself is not counted.
long CountAllocations(const std::function<void()>& work) {
    const long before = test_support::AllocationCount();
    work();
    return test_support::AllocationCount() - before;
}

TEST(WorldAllocationTest, SteadyFramesAllocateNothing) {
    World world;
    std::vector<GameObject*> doomed;
    for (int i = 0; i < 64; ++i) {
        GameObject& go = world.CreateGameObject("Busy");
        go.AddComponent<Spinner>();
        go.AddComponent<Waiter>();
        world.CreateGameObject("Child", &go.transform()).AddComponent<Waiter>();
        doomed.push_back(&go);
    }
    std::vector<Component*> doomedComponents;
    for (int i = 0; i < 16; ++i) {
        doomedComponents.push_back(&world.CreateGameObject("Host").AddComponent<Waiter>());
    }
    // Warm-up: starts, first waits, and one destroy of each kind so the queues have grown.
    for (int i = 0; i < 120; ++i) {
        // 120 frames are two seconds of game time, enough for the one-second wait to come round.
        world.Step(kFrame);
    }
    world.Destroy(*doomed.back());
    doomed.pop_back();
    world.Destroy(*doomedComponents.back());
    doomedComponents.pop_back();
    world.Step(kFrame);

    // The routines never end by themselves, so a lower count after the window means destroyed
    // objects took theirs with them.
    const size_t routinesBefore = world.routineCount();
    int frame = 0;
    const long allocations = CountAllocations([&] {
        for (; frame < 600; ++frame) {
            // Frames 0, 20 ... 580 destroy 30 of the 63 objects left, and frames 0, 50 ... 550
            // destroy 12 of the 15 hosts, so neither list runs dry. Popping from a vector does not
            // allocate.
            if (frame % 20 == 0 && !doomed.empty()) {
                world.Destroy(*doomed.back());
                doomed.pop_back();
            }
            if (frame % 50 == 0 && !doomedComponents.empty()) {
                world.Destroy(*doomedComponents.back());
                doomedComponents.pop_back();
            }
            world.Step(kFrame);
        }
    });
    EXPECT_EQ(allocations, 0);
    // The window did what it claims: routines ran and stopped with their objects.
    EXPECT_LT(world.routineCount(), routinesBefore);
    const auto* waiter = world.FindObjectOfType<Waiter>();
    ASSERT_NE(waiter, nullptr);
    // About 720 frames make 12 seconds: nominally 12 whole seconds, 24 halves and some 100 hits of
    // the one-in-seven condition. The floors leave slack for waits that end a frame late.
    EXPECT_GE(waiter->seconds, 11);
    EXPECT_GE(waiter->halves, 22);
    EXPECT_GE(waiter->conditions, 80);
}

TEST(WorldAllocationTest, TheCounterSeesAllocations) {
    World world;
    EXPECT_GT(CountAllocations([&] { world.CreateGameObject("New"); }), 0);
}

}  // namespace
}  // namespace engine
