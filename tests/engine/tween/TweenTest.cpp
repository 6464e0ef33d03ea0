// Single tweens: timing, delays, loops, update phases, callbacks, killing and weak handles.

#include <gtest/gtest.h>

#include <memory>

#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"
#include "tests/engine/tween/TweenTestSupport.h"

// Counts heap allocations, so a test can show that a hot path allocates nothing.
#include "tests/support/CountingNew.h"

namespace engine::test {
namespace {

// Plays single tweens in frames of a quarter second and checks the values they write, the
// callbacks they fire and what their handles report. A tween reads its start through Get and
// writes each new value through Set, both wrapped around a local variable, and Run(n) moves the
// world n frames on. Most value checks use a linear ease, so the expected number is simply the
// share of the duration that has passed. The closing tests count heap allocations while tweens
// play and while one takes over the storage of another.
class TweenTest : public TweenFixture {};

TEST_F(TweenTest, ValueTweenReachesItsEndOnTimeAndThenReadsAsNone) {
    float v = 2.0F;
    int completes = 0;
    Tween t = tweens.To(Get(v), Set(v), 6.0F, 1.0F).SetEase(Ease::Linear).OnComplete([&] {
        ++completes;
    });
    Run(2);
    // Two frames are half of the one-second duration, so v is half way from 2 to 6.
    EXPECT_FLOAT_EQ(v, 4.0F);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5F);
    Run(2);
    EXPECT_FLOAT_EQ(v, 6.0F);
    EXPECT_EQ(completes, 1);
    // Completed and killed itself: every read and call on the handle is harmless.
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0.0F);
    t.Kill();
    t.Restart();
    // The handle is dead by now, so this callback must not attach anywhere; had it fired,
    // completes would read 101.
    t.SetEase(Ease::InQuad).OnComplete([&] { completes += 100; });
    Run(4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.tweenCount(), 0U);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    float v = 0.0F;
    tweens.To(Get(v), Set(v), 10.0F, 1.0F).SetEase(Ease::Linear).SetDelay(0.5F);
    Run(1);
    v = 2.0F;  // changed during the delay: the tween starts from here
    Run(1);
    // The delay ends exactly on this frame. The start value is taken here with no time played yet,
    // so v keeps the 2 written during the delay.
    EXPECT_FLOAT_EQ(v, 2.0F);
    Run(1);
    EXPECT_FLOAT_EQ(v, 4.0F);  // 0.25 s of 1 s from 2 to 10
    Run(3);
    EXPECT_FLOAT_EQ(v, 10.0F);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    float v = 3.0F;
    tweens.To(Get(v), Set(v), 2.0F, 1.0F).SetRelative();
    Run(4);
    EXPECT_FLOAT_EQ(v, 5.0F);
}

// One row of the loop table. With one-second loops, frames / 4 gives the time played, and its
// whole part is the number of loops finished, which stepCompletes must match.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    int frames;  // quarter seconds of a 1-second linear tween from 0 to 1
    float value;
    int stepCompletes;
    bool completed;
};

class TweenLoopTest : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsPlayAsTheirTypeSays) {
    const LoopCase& c = GetParam();
    float v = 0.0F;
    int steps = 0;
    int completes = 0;
    Tween t = tweens.To(Get(v), Set(v), 1.0F, 1.0F)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; });
    Run(c.frames);
    EXPECT_FLOAT_EQ(v, c.value) << c.name;
    EXPECT_EQ(steps, c.stepCompletes) << c.name;
    EXPECT_EQ(completes, c.completed ? 1 : 0) << c.name;
    // A tween kills itself on completing, so the handle is active exactly as long as loops remain.
    EXPECT_EQ(t.IsActive(), !c.completed) << c.name;
}

// Two rows traced: IncrementalBuildsOn plays 6 frames, 1.5 s, so one finished loop adds 1 and half
// of the next adds 0.5. EndlessYoyo plays 23 frames, 5.75 s: five loops are done, the sixth runs
// backwards, and three quarters of the way down leaves 0.25.
INSTANTIATE_TEST_SUITE_P(
    Types, TweenLoopTest,
    ::testing::Values(LoopCase{"RestartMidSecondLoop", 3, LoopType::Restart, 6, 0.5F, 1, false},
                      LoopCase{"RestartDone", 3, LoopType::Restart, 12, 1.0F, 3, true},
                      LoopCase{"YoyoOnTheWayBack", 2, LoopType::Yoyo, 7, 0.25F, 1, false},
                      LoopCase{"YoyoEndsAtTheStart", 2, LoopType::Yoyo, 8, 0.0F, 2, true},
                      LoopCase{"YoyoOddEndsAtTheEnd", 3, LoopType::Yoyo, 12, 1.0F, 3, true},
                      LoopCase{"IncrementalBuildsOn", 3, LoopType::Incremental, 6, 1.5F, 1, false},
                      LoopCase{"IncrementalDone", 3, LoopType::Incremental, 12, 3.0F, 3, true},
                      LoopCase{"EndlessNeverCompletes", -1, LoopType::Restart, 41, 0.25F, 10,
                               false},
                      LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, 23, 0.25F, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    float scaled = 0.0F;
    float unscaled = 0.0F;
    tweens.To(Get(scaled), Set(scaled), 1.0F, 1.0F).SetEase(Ease::Linear);
    tweens.To(Get(unscaled), Set(unscaled), 1.0F, 1.0F).SetEase(Ease::Linear).SetUpdate(true);
    world.time().timeScale = 0.0F;
    Run(2);
    EXPECT_FLOAT_EQ(scaled, 0.0F);
    EXPECT_FLOAT_EQ(unscaled, 0.5F);
    // At double speed one frame is worth 0.5 s to the scaled tween but still 0.25 s to the
    // unscaled one.
    world.time().timeScale = 2.0F;
    Run(1);
    EXPECT_FLOAT_EQ(scaled, 0.5F);
    EXPECT_FLOAT_EQ(unscaled, 0.75F);
}

// Reads both values from a component's late update: normal tweens have moved by then, late
// ones move after it.
class LateReader : public Component {
public:
    void OnLateUpdate() override {
        normalSeen.push_back(*normal);
        lateSeen.push_back(*late);
    }
    // Both pointers must be set before the first frame, since OnLateUpdate reads through them
    // without a check.
    const float* normal = nullptr;
    const float* late = nullptr;
    std::vector<float> normalSeen, lateSeen;
};

TEST_F(TweenTest, LateTweensMoveAfterTheLateUpdates) {
    float normal = 0.0F;
    float late = 0.0F;
    auto& reader = world.CreateGameObject("Reader").AddComponent<LateReader>();
    reader.normal = &normal;
    reader.late = &late;
    tweens.To(Get(normal), Set(normal), 1.0F, 1.0F).SetEase(Ease::Linear);
    tweens.To(Get(late), Set(late), 1.0F, 1.0F).SetEase(Ease::Linear).SetUpdate(UpdateType::Late);
    Run(2);
    EXPECT_EQ(reader.normalSeen, (std::vector<float>{0.25F, 0.5F}));
    // The late tween is seen one frame behind: its first step comes after the first reading. It
    // has still played both frames by the end, as the next check shows.
    EXPECT_EQ(reader.lateSeen, (std::vector<float>{0.0F, 0.25F}));
    EXPECT_FLOAT_EQ(late, 0.5F);
}

// One way to end a tween: end is called on it after one frame, and journal and value are what must
// be found afterwards.
struct EndCase {
    const char* name;
    std::function<void(Tween&)> end;
    std::vector<std::string> journal;
    float value;
};

class TweenEndTest : public TweenFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TweenEndTest, CompleteAndKillFireTheirCallbacks) {
    const EndCase& c = GetParam();
    float v = 0.0F;
    Tween t = tweens.To(Get(v), Set(v), 8.0F, 1.0F)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { journal.push_back("complete"); })
                  .OnKill([&] { journal.push_back("kill"); });
    Run(1);
    c.end(t);
    // Long enough to pass the natural end, so a tween that was still alive would add a second
    // entry or move v on.
    Run(4);
    EXPECT_EQ(journal, c.journal) << c.name;
    EXPECT_FLOAT_EQ(v, c.value) << c.name;
    EXPECT_FALSE(t.IsActive());
}

// Kill leaves the value where one frame had brought it, a quarter of 8. The two completing ways
// jump to the end value first and fire complete before kill.
INSTANTIATE_TEST_SUITE_P(
    Ways, TweenEndTest,
    ::testing::Values(
        EndCase{"Complete", [](Tween& t) { t.Complete(); }, {"complete", "kill"}, 8.0F},
        EndCase{"Kill", [](Tween& t) { t.Kill(); }, {"kill"}, 2.0F},
        EndCase{"KillCompleting", [](Tween& t) { t.Kill(true); }, {"complete", "kill"}, 8.0F}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KillTweensOfKillsOnlyThatTarget) {
    int a = 0;
    int b = 0;
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    // The targets serve as mere identities: a and b are never read, just their addresses are
    // passed.
    tweens.To(Get(x), Set(x), 1.0F, 1.0F).SetTarget(&a);
    tweens.To(Get(y), Set(y), 1.0F, 1.0F).SetTarget(&a);
    Tween other = tweens.To(Get(z), Set(z), 1.0F, 1.0F).SetTarget(&b);
    Run(1);
    EXPECT_EQ(tweens.KillTweensOf(&a), 2);
    // No linear ease is set here, so the value at the kill is recorded instead of worked out.
    const float xAtKill = x;
    Run(2);
    EXPECT_FLOAT_EQ(x, xAtKill);
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(tweens.KillTweensOf(&a), 0);
}

TEST_F(TweenTest, DestroyingTheOwnerKillsItsTweens) {
    GameObject& owner = world.CreateGameObject("Owner");
    float v = 0.0F;
    bool killed = false;
    Tween t = tweens.To(Get(v), Set(v), 1.0F, 1.0F).SetLink(owner).OnKill([&] { killed = true; });
    Run(1);
    world.Destroy(owner);
    Run(1);  // the owner goes at the end of this frame
    Run(1);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(t.IsActive());
    const float after = v;
    Run(2);
    EXPECT_FLOAT_EQ(v, after);
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    float a = 0.0F;
    float b = 0.0F;
    Tween first = tweens.To(Get(a), Set(a), 1.0F, 1.0F);
    first.Kill();
    Tween second = tweens.To(Get(b), Set(b), 1.0F, 1.0F);
    // Killing and pausing through the old handle must not touch the second tween; if either did, b
    // would not reach 1 below.
    first.Kill();
    first.Pause();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first == second);
    Run(4);
    EXPECT_FLOAT_EQ(b, 1.0F);
}

TEST_F(TweenTest, KeptTweenRestartsFromItsStart) {
    float v = 0.0F;
    // Without this setting the tween would be gone after Complete, and Restart would have nothing
    // to act on.
    Tween t = tweens.FromTo(Set(v), 0.0F, 1.0F, 1.0F).SetEase(Ease::Linear).SetAutoKill(false);
    t.Complete();
    EXPECT_FLOAT_EQ(v, 1.0F);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    // Restart writes the start value at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(v, 0.0F);
    Run(2);
    EXPECT_FLOAT_EQ(v, 0.5F);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTest, PausedTweenHoldsAndGotoJumps) {
    float v = 0.0F;
    Tween t = tweens.To(Get(v), Set(v), 1.0F, 1.0F).SetEase(Ease::Linear);
    Run(1);
    t.Pause();
    Run(2);
    EXPECT_FLOAT_EQ(v, 0.25F);
    // Goto writes the new value even while paused; one more frame after Play then covers the last
    // quarter.
    t.Goto(0.75F);
    EXPECT_FLOAT_EQ(v, 0.75F);
    t.Play();
    Run(1);
    EXPECT_FLOAT_EQ(v, 1.0F);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensWhilePlaying) {
    float a = 0.0F;
    float b = 0.0F;
    float c = 0.0F;
    Tween tb = tweens.To(Get(b), Set(b), 1.0F, 1.0F);
    tweens.To(Get(a), Set(a), 1.0F, 0.5F).OnComplete([&] {
        tb.Kill();
        // The duration is exactly one frame, so c would already be 1 after Run(2) if the new tween
        // were played in the pass that created it.
        tweens.To(Get(c), Set(c), 1.0F, 0.25F).SetEase(Ease::Linear);
    });
    Run(2);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FLOAT_EQ(c, 0.0F);  // created during the pass: plays from the next one
    Run(1);
    EXPECT_FLOAT_EQ(c, 1.0F);
}

TEST_F(TweenTest, AnExceptionInACallbackIsLoggedAndPlayGoesOn) {
    float v = 0.0F;
    int updates = 0;
    tweens.To(Get(v), Set(v), 1.0F, 1.0F).OnUpdate([&] {
        ++updates;
        throw std::runtime_error("boom");
    });
    Run(4);
    // One call per frame, so a callback that throws stays attached and the tween still gets to its
    // end.
    EXPECT_EQ(updates, 4);
    EXPECT_FLOAT_EQ(v, 1.0F);
}

TEST_F(TweenTest, BadSettingsAreRefusedOrMadeSafe) {
    float v = 0.0F;
    EXPECT_THROW(tweens.To(Get(v), nullptr, 1.0F, 1.0F), std::invalid_argument);
    EXPECT_THROW(tweens.To(nullptr, Set(v), 1.0F, 1.0F), std::invalid_argument);
    // A negative or NaN duration is an instant tween; a negative delay none.
    tweens.To(Get(v), Set(v), 3.0F, std::nanf("")).SetDelay(-5.0F);
    Run(1);
    EXPECT_FLOAT_EQ(v, 3.0F);
}

TEST_F(TweenTest, AdvancingPlayingTweensAllocatesNothing) {
    std::vector<float> values(32, 0.0F);
    for (size_t i = 0; i < values.size(); ++i) {
        // The accessors keep using this element after the loop turn ends, so the vector must not
        // grow while the tweens play.
        float& v = values[i];
        tweens.To(Get(v), Set(v), 1.0F, 2.0F).SetLoops(-1, LoopType::Yoyo).OnUpdate([] {});
    }
    Sequence s = tweens.CreateSequence();
    float sv = 0.0F;
    s.Append(tweens.To(Get(sv), Set(sv), 1.0F, 0.5F)).AppendCallback([] {}).SetLoops(-1);
    // The server is advanced by hand here, without World::Step, so the step length has to be set
    // directly and the count covers the tween passes alone.
    world.time().deltaTime = 0.1F;
    tweens.OnUpdate(world);  // first advance: start values are read
    const long before = test_support::AllocationCount();
    // A hundred steps of 0.1 s make 10 s: enough for the two-second yoyo loops to turn several
    // times and the half-second sequence to wrap and fire its callback, so loop ends are measured
    // too.
    for (int i = 0; i < 100; ++i) {
        tweens.OnUpdate(world);
        tweens.OnLateUpdate(world);
    }
    EXPECT_EQ(test_support::AllocationCount(), before);
}

TEST_F(TweenTest, AFinishedTweensStorageServesTheNextAndLetsGoOfWhatItHeld) {
    Vec3 at{0.0F};
    auto jump = [&] {
        return tweens.Jump([&at] { return at; }, [&at](const Vec3& p) { at = p; }, {4, 0, 0}, 1.0F,
                           1, 0.5F);
    };
    auto held = std::make_shared<int>(7);
    // The callback holds its own copy of the pointer, so the count returns to 1 just when the
    // ended tween has destroyed the callback.
    jump().OnComplete([held] {});
    Run(3);
    EXPECT_EQ(held.use_count(), 1);  // the ended tween kept nothing of its callbacks
    EXPECT_EQ(at, Vec3(4, 0, 0));

    // One jump after another, as a racer dives: built in the storage the last one left.
    const long before = test_support::AllocationCount();
    for (int i = 0; i < 5; ++i) {
        at = Vec3{0.0F};
        Tween t = jump();
        // The jump takes two frames, so it has ended and freed its storage before the next turn
        // asks for it. The world's own frames run inside the counted stretch and must not allocate
        // either.
        Run(3);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(at, Vec3(4, 0, 0));
    }
    EXPECT_EQ(test_support::AllocationCount(), before);
}

}  // namespace
}  // namespace engine::test
