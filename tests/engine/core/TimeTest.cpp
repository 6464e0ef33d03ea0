// The clock: scaled and unscaled time, the delta clamp and the fixed steps per frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::test {
namespace {

class Host : public Component {};

class FixedCounter : public Component {
public:
    void OnFixedUpdate() override {
        ++count;
        deltas.push_back(time().deltaTime);
        times.push_back(time().time);
        clockIsFixed = clockIsFixed && time().time == time().fixedTime;
        inFixedStep = inFixedStep && time().inFixedStep;
    }
    int count = 0;
    std::vector<float> deltas;
    std::vector<double> times;
    bool inFixedStep = true;
    bool clockIsFixed = true;
};

struct FixedCase {
    const char* name;
    float frameDelta;
    float timeScale;
    std::vector<int> stepsPerFrame;
};
void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedStepTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepTest, StepsPerFrameFollowScaledTime) {
    const FixedCase& c = GetParam();
    World world;
    world.time().timeScale = c.timeScale;
    FixedCounter& counter = world.CreateGameObject("Body").AddComponent<FixedCounter>();
    world.Step(0.0F);  // let the component start so every following frame counts
    std::vector<int> steps;
    for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
        const int before = counter.count;
        world.Step(c.frameDelta);
        steps.push_back(counter.count - before);
    }
    EXPECT_EQ(steps, c.stepsPerFrame) << c.name;
    for (float d : counter.deltas) {
        EXPECT_FLOAT_EQ(d, world.time().fixedDeltaTime);
    }
    EXPECT_TRUE(counter.inFixedStep);
    EXPECT_FALSE(world.time().inFixedStep);
    // Each step's clock reads that step's time, one fixed delta after the one before.
    EXPECT_TRUE(counter.clockIsFixed);
    for (size_t i = 1; i < counter.times.size(); ++i) {
        EXPECT_NEAR(counter.times[i] - counter.times[i - 1], world.time().fixedDeltaTime, 1e-6);
    }
    EXPECT_LE(world.time().fixedTime, world.time().time + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepTest,
    ::testing::Values(FixedCase{"OnePerFrame", 0.02F, 1.0F, {1, 1, 1, 1}},
                      FixedCase{"TwoAndAHalf", 0.05F, 1.0F, {2, 3, 2, 3}},
                      FixedCase{"EveryOtherFrame", 0.01F, 1.0F, {0, 1, 0, 1}},
                      FixedCase{"HalfSpeed", 0.02F, 0.5F, {0, 1, 0, 1}},
                      FixedCase{"Paused", 0.02F, 0.0F, {0, 0, 0}},
                      // A one-second stall counts as a third of a second: 16 steps, not 50.
                      FixedCase{"StallClamped", 1.0F, 1.0F, {16, 17}},
                      FixedCase{"SixtyHertz", 1.0F / 60.0F, 1.0F, {0, 1, 1, 1, 1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeTest, DeltaIsClampedAndScaledWhileUnscaledTimeIsNot) {
    World world;
    world.time().timeScale = 0.5F;
    world.Step(1.0F);
    const Time& t = world.time();
    EXPECT_FLOAT_EQ(t.deltaTime, t.maximumDeltaTime * 0.5F);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0F);
    EXPECT_DOUBLE_EQ(t.unscaledTime, 1.0);
    EXPECT_NEAR(t.time, t.maximumDeltaTime * 0.5, 1e-6);
    EXPECT_EQ(world.frameCount(), 1);

    world.Step(-3.0F);  // a clock going backwards is a zero-length frame
    EXPECT_FLOAT_EQ(t.deltaTime, 0.0F);
    EXPECT_DOUBLE_EQ(t.unscaledTime, 1.0);
    EXPECT_EQ(world.frameCount(), 2);
}

TEST(TimeTest, UpdateSeesTheFrameDeltaAfterFixedSteps) {
    std::vector<std::string> journal;
    World world;
    float seen = -1.0F;
    Recorder& r = world.CreateGameObject("A").AddComponent<Recorder>(journal, "a");
    r.onUpdate = [&](Recorder& self) { seen = self.time().deltaTime; };
    world.Step(0.05F);
    world.Step(0.05F);
    EXPECT_FLOAT_EQ(seen, 0.05F);
    // Not started in the first frame's steps; all three steps of the second frame.
    ASSERT_EQ(r.fixedDeltas.size(), 3U);
    for (float d : r.fixedDeltas) {
        EXPECT_FLOAT_EQ(d, 0.02F);
    }
}

Routine WaitOneSecond(int64_t& resumedAt, const World& world) {
    co_await Seconds{1.0F};
    resumedAt = world.frameCount();
}

TEST(TimeTest, ClocksCountWholeFramesAndStepsHoweverLongTheWorldLives) {
    World world;
    constexpr int64_t kFrames = 3 * 3600 * 60;  // three hours of headless frames
    int misaligned = 0;
    for (int64_t frame = 1; frame <= kFrames; ++frame) {
        world.Step(kFrame);
        // 0.1 s is six frames and five steps: the clocks meet there, exactly.
        if (frame % 6 == 0 && world.time().fixedTime != world.time().time) {
            ++misaligned;
        }
    }
    const Time& t = world.time();
    EXPECT_EQ(misaligned, 0);
    EXPECT_EQ(t.time, 10800.0);
    EXPECT_EQ(t.unscaledTime, 10800.0);
    EXPECT_EQ(t.fixedTime, 10800.0);
    EXPECT_EQ(t.deltaTime, kFrame);
    EXPECT_EQ(t.ticks, t.fixedTicks);

    // A wait started hours in lasts exactly as long as one started at once.
    int64_t resumedAt = 0;
    Host& host = world.CreateGameObject("Host").AddComponent<Host>();
    const int64_t startedAt = world.frameCount();
    host.StartRoutine(WaitOneSecond(resumedAt, world));
    for (int i = 0; i < 70 && resumedAt == 0; ++i) {
        world.Step(kFrame);
    }
    EXPECT_EQ(resumedAt - startedAt, 60);
}

TEST(TimeTest, RealDeltasRoundToWholeTicks) {
    World world;
    world.Step(0.0166713F);  // a measured desktop frame
    EXPECT_EQ(world.time().unscaledTicks, 1000);
    world.Step(0.0167F);
    EXPECT_EQ(world.time().unscaledTicks, 2002);
    EXPECT_EQ(world.time().unscaledTime, Time::ToSeconds(2002));
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.0167F);
    world.time().timeScale = 0.5F;
    world.Step(0.0167F);
    EXPECT_EQ(world.time().ticks - world.time().unscaledTicks, -501);
}

}  // namespace
}  // namespace engine::test
