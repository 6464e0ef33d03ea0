// When routines resume, how nested routines pass results and errors up, and what stops them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// A frame length that adds up exactly in binary, so "1 second" is exactly 4 frames.
constexpr float kQuarter = 0.25F;

// A routine is started through a component and belongs to it. This one has no callbacks of its
// own, so it adds nothing to the journal.
class Host : public Component {};

// Runs one frame at a time until done or frames run out; returns the frame in which done turned
// true, or -1.
int64_t StepUntil(World& world, const bool& done, int maxFrames, float delta = kQuarter) {
    // The flag is tested before each step, so no frame runs if it is already true. The result is
    // the world's total frame count, which equals the frames waited only if the world had not been
    // stepped before.
    for (int i = 0; i < maxFrames && !done; ++i) {
        world.Step(delta);
    }
    return done ? world.frameCount() : -1;
}

class RoutineTest : public ::testing::Test {
protected:
    // Relies on the declaration order below: members are initialized in that order, so world
    // exists before go is created in it, and go before host is added to it.
    RoutineTest() : go(world.CreateGameObject("Host")), host(go.AddComponent<Host>()) {}

    std::vector<std::string> journal;  // outlives the world, whose tear-down still reports
    World world;
    GameObject& go;
    Host& host;
};

// Counts before it waits, so starting it gives 1 and each resume adds one: after n frames the
// count is n + 1. It has no end of its own and runs until it is stopped, so ticks must stay alive
// for as long as it can be resumed.
Routine Ticker(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    int ticks = 0;
    RoutineHandle handle = host.StartRoutine(Ticker(ticks));
    EXPECT_TRUE(handle);
    EXPECT_EQ(ticks, 1);
    world.Step(kFrame);
    EXPECT_EQ(ticks, 2);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(world.IsRunning(handle));
}

TEST_F(RoutineTest, NextFrameFromAnUpdateDoesNotResumeInTheSameFrame) {
    GameObject& other = world.CreateGameObject("Other");
    Recorder& starter = other.AddComponent<Recorder>(journal, "starter");
    int ticks = 0;
    starter.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        self.StartRoutine(Ticker(ticks));
    };
    world.Step(kFrame);
    // The routine was started in the update stage, ahead of this frame's routine stage. A count of
    // 1 shows that the later stage passed it over.
    EXPECT_EQ(ticks, 1);
    world.Step(kFrame);
    EXPECT_EQ(ticks, 2);
}

// Waits in game time, which timeScale stretches: at 0.5 a quarter-second frame counts as 0.125, so
// one second takes 8 frames, and at 0 the wait does not end.
Routine WaitScaled(float seconds, bool& done) {
    co_await Seconds{seconds};
    done = true;
}

// Waits in unscaled time, so a pause or double speed leaves one second at 4 quarter-second frames.
Routine WaitReal(float seconds, bool& done) {
    co_await RealSeconds{seconds};
    done = true;
}

struct WaitCase {
    const char* name;
    bool real;
    float timeScale;
    int64_t resumeFrame;  // -1: not within the frames run
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, OneSecondWaitResumesInTheExpectedFrame) {
    const WaitCase& c = GetParam();
    world.time().timeScale = c.timeScale;
    bool done = false;
    host.StartRoutine(c.real ? WaitReal(1.0F, done) : WaitScaled(1.0F, done));
    // The world has not been stepped yet, so the returned frame number is also the length of the
    // wait. Twenty frames leave room for the slowest finite case, 8, and let the paused one end
    // with -1.
    EXPECT_EQ(StepUntil(world, done, 20), c.resumeFrame) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(WaitCase{"Scaled", false, 1.0F, 4},
                                           WaitCase{"ScaledHalf", false, 0.5F, 8},
                                           WaitCase{"ScaledPaused", false, 0.0F, -1},
                                           WaitCase{"Real", true, 1.0F, 4},
                                           WaitCase{"RealWhilePaused", true, 0.0F, 4},
                                           WaitCase{"RealDoubleSpeed", true, 2.0F, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, ZeroSecondsStillWaitsOneFrame) {
    bool done = false;
    host.StartRoutine(WaitScaled(0.0F, done));
    EXPECT_FALSE(done);
    world.Step(kQuarter);
    EXPECT_TRUE(done);
}

Routine WaitFor(const bool& flag, bool& done) {
    co_await Until{[&flag] { return flag; }};
    done = true;
}

TEST_F(RoutineTest, UntilResumesInTheFirstRoutineStageWhereItHolds) {
    // True before the wait begins, to show that Until still suspends and does not run straight on.
    bool flag = true;
    bool done = false;
    host.StartRoutine(WaitFor(flag, done));
    EXPECT_FALSE(done) << "a wait never ends in the frame it began";
    world.Step(kFrame);
    EXPECT_TRUE(done);

    flag = false;
    done = false;
    host.StartRoutine(WaitFor(flag, done));
    Recorder& setter = go.AddComponent<Recorder>(journal, "setter");
    for (int i = 0; i < 3; ++i) {
        world.Step(kFrame);
    }
    EXPECT_FALSE(done);
    // Set during this frame's updates, seen in the routine stage that follows them.
    setter.onUpdate = [&](Recorder&) { flag = true; };
    world.Step(kFrame);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, ConditionThatThrowsStopsTheRoutineAndIsLogged) {
    LogCapture log;
    bool done = false;
    // Takes the flag as a parameter and captures nothing. Parameters live in the routine's frame,
    // while captures would stay in this temporary lambda, which is gone by the time the routine is
    // resumed.
    host.StartRoutine([](bool& d) -> Routine {
        co_await Until{[]() -> bool { throw std::runtime_error("bad condition"); }};
        d = true;
    }(done));
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FALSE(done);
    EXPECT_EQ(world.routineCount(), 0U);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad condition"));
}

// With frames at 0 it finishes without suspending, so the awaiting parent carries on in the same
// step.
Routine Child(std::vector<std::string>& log, int frames) {
    log.push_back("child begins");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    log.push_back("child ends");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent begins");
    co_await Child(log, 2);
    log.push_back("parent after first child");
    co_await Child(log, 0);
    log.push_back("parent ends");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    host.StartRoutine(Parent(journal));
    EXPECT_THAT(journal, ElementsAre("parent begins", "child begins"));
    world.Step(kFrame);
    EXPECT_EQ(journal.size(), 2U);
    world.Step(kFrame);
    // The second step completes the first child's second wait. The parent then goes on at once,
    // and as the second child does not wait at all, everything up to the parent's end happens
    // within that one step.
    EXPECT_THAT(journal, ElementsAre("parent begins", "child begins", "child ends",
                                     "parent after first child", "child begins", "child ends",
                                     "parent ends"));
    EXPECT_EQ(world.routineCount(), 0U);
}

// With frames at 0 it throws before any wait, so both an immediate and a delayed failure can be
// tested.
Routine Failing(int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    throw std::runtime_error("child failed");
}

Routine Catching(int frames, std::string& caught) {
    try {
        co_await Failing(frames);
    } catch (const std::exception& e) {
        caught = e.what();
    }
    // Waiting once more after the catch shows that the parent is still a working routine that can
    // suspend and resume.
    co_await NextFrame{};
    caught += " and parent went on";
}

Routine NotCatching(bool& reachedEnd) {
    co_await Failing(1);
    reachedEnd = true;
}

TEST_F(RoutineTest, ExceptionInANestedRoutineReachesTheParent) {
    for (int frames : {0, 2}) {
        std::string caught;
        host.StartRoutine(Catching(frames, caught));
        // The child uses up one step per wait and the parent's own wait takes one more, so 0 needs
        // 1 step and 2 needs 3.
        for (int i = 0; i < frames + 1; ++i) {
            world.Step(kFrame);
        }
        EXPECT_EQ(caught, "child failed and parent went on") << frames;
    }
}

TEST_F(RoutineTest, UncaughtNestedExceptionEndsTheRoutineAndIsLoggedWithTheOwner) {
    LogCapture log;
    bool reachedEnd = false;
    RoutineHandle handle = host.StartRoutine(NotCatching(reachedEnd));
    GameObject& other = world.CreateGameObject("Other");
    // Its OnLateUpdate comes after the routine stage, so two entries from two steps show that the
    // failure did not cut a frame short.
    other.AddComponent<Recorder>(journal, "other");
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FALSE(reachedEnd);
    EXPECT_FALSE(world.IsRunning(handle));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "child failed"));
    // Host is the name of the owning object, so the log entry has to tell whose routine failed as
    // well as why.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Host"));
    // The frame went on past the routine stage.
    EXPECT_THAT(Only(journal, "OnLateUpdate"),
                ElementsAre("other.OnLateUpdate", "other.OnLateUpdate"));
}

TEST_F(RoutineTest, ExceptionBeforeTheFirstWaitIsLogged) {
    LogCapture log;
    // The exception does not leave StartRoutine: the caller gets a handle to a routine that is no
    // longer running, and the error goes to the log.
    RoutineHandle handle = host.StartRoutine(Failing(0));
    EXPECT_FALSE(world.IsRunning(handle));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "child failed"));
}

struct StopCase {
    const char* name;
    std::function<void(World&, GameObject&, Host&, RoutineHandle)> stop;
    bool deferred;  // takes effect at the end of the frame, not at once
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

// Runs the same check for each way of stopping. The count is 2 after the start and one frame. An
// immediate stop keeps it there, while a deferred one lets the routine stage of the next frame run
// once more, giving 3, before the owner goes at the end of that frame.
TEST_P(RoutineStopTest, RoutineStopsAndNeverResumes) {
    const StopCase& c = GetParam();
    int ticks = 0;
    Ref<Host> hostRef(host);
    RoutineHandle handle = host.StartRoutine(Ticker(ticks));
    world.Step(kFrame);
    ASSERT_EQ(ticks, 2);
    c.stop(world, go, host, handle);
    if (!c.deferred) {
        EXPECT_FALSE(world.IsRunning(handle)) << c.name;
    }
    world.Step(kFrame);
    const int afterStop = ticks;
    EXPECT_EQ(afterStop, c.deferred ? 3 : 2) << c.name;
    EXPECT_FALSE(world.IsRunning(handle)) << c.name;
    EXPECT_EQ(world.routineCount(), 0U) << c.name;
    // go and host are plain references that do not notice destruction, so the Ref decides whether
    // go may still be touched.
    if (hostRef) {
        go.SetActive(true);  // reactivation does not bring a stopped routine back
    }
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(ticks, afterStop) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Stops, RoutineStopTest,
    ::testing::Values(
        StopCase{"ByHandle",
                 [](World&, GameObject&, Host& h, RoutineHandle r) { h.StopRoutine(r); }, false},
        StopCase{"All", [](World&, GameObject&, Host& h, RoutineHandle) { h.StopAllRoutines(); },
                 false},
        StopCase{"Deactivated",
                 [](World&, GameObject& g, Host&, RoutineHandle) { g.SetActive(false); }, false},
        StopCase{"ParentDeactivated",
                 [](World& w, GameObject& g, Host&, RoutineHandle) {
                     GameObject& parent = w.CreateGameObject("Parent");
                     // The object itself is not switched off here. It becomes inactive through its
                     // parent, and that must stop its routines as well.
                     g.transform().SetParent(&parent.transform());
                     parent.SetActive(false);
                 },
                 false},
        StopCase{"ObjectDestroyed",
                 [](World& w, GameObject& g, Host&, RoutineHandle) { w.Destroy(g); }, true},
        StopCase{"ComponentDestroyed",
                 [](World& w, GameObject&, Host& h, RoutineHandle) { w.Destroy(h); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts live instances, to see a routine's frame (and the nested one's) freed.
struct Tracked {
    // The parameter hides the member of the same name, so the increment names this->live
    // explicitly.
    explicit Tracked(int& live) : live(&live) { ++*this->live; }
    ~Tracked() { --*live; }
    // A copy would count down on destruction without ever having counted up, so copying is ruled
    // out.
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    int* live;
};

Routine HoldsForever(int& live) {
    Tracked held(live);
    for (;;) {
        co_await NextFrame{};
    }
}

// Keeps two counted locals alive, its own and the one in the nested routine, so a single started
// routine adds 2 to the count.
Routine HoldsNested(int& live) {
    Tracked held(live);
    co_await HoldsForever(live);
}

TEST(RoutineLifetimeTest, StoppedOrAbandonedRoutinesFreeTheirLocals) {
    // Declared outside the block because the locals freed during the world's tear-down still write
    // to it.
    int live = 0;
    {
        World world;
        Host& host = world.CreateGameObject("Host").AddComponent<Host>();
        RoutineHandle stopped = host.StartRoutine(HoldsNested(live));
        host.StartRoutine(HoldsNested(live));
        world.Step(kFrame);
        // Two routines with two counted locals each make 4. Stopping one must free its own frame
        // and the nested one at once, leaving 2.
        EXPECT_EQ(live, 4);
        host.StopRoutine(stopped);
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0) << "routines still waiting when the world goes are freed with it";
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    int ticks = 0;
    host.StartRoutine(Ticker(ticks));
    // Disabling a component differs from deactivating its object, which does stop routines. The
    // count reaches 3: one at the start and one for each frame.
    host.SetEnabled(false);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, RoutineThatStopsItselfRunsNoFurtherThanItsNextWait) {
    RoutineHandle self;
    int after = 0;
    auto routine = [](Host& h, RoutineHandle& me, int& afterStop) -> Routine {
        // The handle is assigned only once StartRoutine has returned, so the routine has to wait a
        // frame before it can read me.
        co_await NextFrame{};
        h.StopRoutine(me);
        ++afterStop;  // the rest of this step still runs: it is the routine's own code
        co_await NextFrame{};
        afterStop += 100;
    };
    self = host.StartRoutine(routine(host, self, after));
    world.Step(kFrame);
    EXPECT_FALSE(world.IsRunning(self));
    EXPECT_EQ(world.routineCount(), 0U);
    world.Step(kFrame);
    // The 1 comes from the increment right after the stop. Resuming at the second wait would have
    // made it 101.
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, StoppingFromAnotherRoutineInTheSamePass) {
    int ticks = 0;
    RoutineHandle victim;
    auto killer = [](Host& h, RoutineHandle& target) -> Routine {
        co_await NextFrame{};
        h.StopRoutine(target);
    };
    host.StartRoutine(killer(host, victim));  // resumes before the victim in each pass
    // The killer holds a reference to this handle, so it can be started first and still see the
    // value assigned here.
    victim = host.StartRoutine(Ticker(ticks));
    world.Step(kFrame);
    world.Step(kFrame);
    // Only the tick made on starting: the killer stopped the victim earlier in the same pass in
    // which it would first have resumed.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(world.routineCount(), 0U);
}

TEST_F(RoutineTest, ConditionThatStopsItsOwnRoutineOrObject) {
    for (bool deactivate : {false, true}) {
        // StartRoutine refuses an inactive object, so each round needs the object active before it
        // starts.
        go.SetActive(true);
        RoutineHandle self;
        bool done = false;
        auto routine = [](Host& h, RoutineHandle& me, bool off, bool& d) -> Routine {
            // The condition ends its own routine and then reports true. The stop has to win: the
            // routine must not resume on that result.
            co_await Until{[&h, &me, off] {
                off ? h.gameObject().SetActive(false) : h.StopRoutine(me);
                return true;
            }};
            d = true;
        };
        self = host.StartRoutine(routine(host, self, deactivate, done));
        world.Step(kFrame);
        world.Step(kFrame);
        EXPECT_FALSE(done) << deactivate;
        EXPECT_EQ(world.routineCount(), 0U) << deactivate;
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    LogCapture log;
    go.SetActive(false);
    int ticks = 0;
    RoutineHandle handle = host.StartRoutine(Ticker(ticks));
    EXPECT_FALSE(handle);
    // A refused routine does not run even the part before its first wait.
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Host"));
}

// Waits before it writes, so starting it leaves no entry and each frame adds one. The tag is taken
// by value and therefore kept in the routine's own frame.
Routine Tagger(std::vector<std::string>& log, std::string tag) {
    for (;;) {
        co_await NextFrame{};
        log.push_back(tag);
    }
}

TEST_F(RoutineTest, AStaleHandleNeverReachesTheRoutineThatTakesItsPlace) {
    int first = 0;
    int second = 0;
    RoutineHandle old = host.StartRoutine(Ticker(first));
    host.StopRoutine(old);
    RoutineHandle reused = host.StartRoutine(Ticker(second));  // may sit where the old one did
    EXPECT_NE(old, reused);
    EXPECT_FALSE(world.IsRunning(old));
    // The old handle must be ignored here even if the new routine occupies the same place, so the
    // check that follows expects the new one to be running.
    host.StopRoutine(old);
    EXPECT_TRUE(world.IsRunning(reused));
    world.Step(kFrame);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(world.routineCount(), 1U);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderWhateverPlacesTheyReuse) {
    std::vector<std::string> log;
    std::vector<RoutineHandle> early;
    for (const char* tag : {"a", "b", "c"}) {
        early.push_back(host.StartRoutine(Tagger(log, tag)));
    }
    // Frees two places ahead of c, which d and e may take over. Resuming by place could then put
    // them before c, although c was started earlier.
    host.StopRoutine(early[0]);
    host.StopRoutine(early[1]);
    host.StartRoutine(Tagger(log, "d"));
    host.StartRoutine(Tagger(log, "e"));
    world.Step(kFrame);
    EXPECT_THAT(log, ElementsAre("c", "d", "e"));
}

TEST_F(RoutineTest, StoppingAnOwnersRoutinesLeavesOtherOwnersRunning) {
    // Shares its GameObject with host, so this also shows that StopAllRoutines works per component
    // and not per object.
    Host& other = go.AddComponent<Host>();
    GameObject& elsewhere = world.CreateGameObject("Elsewhere");
    Host& third = elsewhere.AddComponent<Host>();
    std::vector<std::string> log;
    // Interleaved, so neither the start order nor the places group them by owner.
    host.StartRoutine(Tagger(log, "host1"));
    other.StartRoutine(Tagger(log, "other1"));
    third.StartRoutine(Tagger(log, "third1"));
    host.StartRoutine(Tagger(log, "host2"));
    other.StartRoutine(Tagger(log, "other2"));
    host.StopAllRoutines();
    // Left are other1, third1 and other2. Deactivating elsewhere then stops third1, which leaves
    // 2.
    EXPECT_EQ(world.routineCount(), 3U);
    elsewhere.SetActive(false);
    EXPECT_EQ(world.routineCount(), 2U);
    world.Step(kFrame);
    EXPECT_THAT(log, ElementsAre("other1", "other2"));
    // Destruction waits for the end of the frame, so the routines are counted only after another
    // step.
    world.Destroy(other);
    world.Step(kFrame);
    EXPECT_EQ(world.routineCount(), 0U);
}

}  // namespace
}  // namespace engine::test
