// The frame timings of a headless world: one sample per frame, the stages told apart, the
// allocations counted per frame, and only the last FrameTimings::kFrames frames kept.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Server.h"
#include "engine/core/World.h"
#include "engine/devui/FrameTimings.h"

namespace engine::test {
namespace {

using std::chrono::milliseconds;

// Attaches FrameTimings to a world, steps the world and reads the samples back through history().
// To see whether time lands in the right column, one stage at a time is made to sleep and the
// columns are compared. For allocations, the tests pass in a function that returns a running total
// they control, and each sample should hold the growth since the frame before. That makes the
// first recorded frame special: it has no earlier total to subtract and reports -1.
constexpr float kWaitMs = 8.0F;
// Must stay equal to kWaitMs: the sleeps use this one and the comparisons use the float.
const milliseconds kWait(8);

// Stand-ins for the physics step, the drawing and the game's logic: each waits kWait.
class SlowPhysics final : public Server {
public:
    ServerStage stage() const override { return ServerStage::Physics; }
    void OnFixedStep(World&) override { std::this_thread::sleep_for(kWait); }
};

class SlowRender final : public Server {
public:
    ServerStage stage() const override { return ServerStage::Render; }
    void OnRender(World&) override { std::this_thread::sleep_for(kWait); }
};

class SlowUpdate final : public Component {
public:
    void OnUpdate() override { std::this_thread::sleep_for(kWait); }
};

// One stage made slow at a time: its column shows the wait and the others stay well below it.
struct StageCase {
    const char* name;
    // A pointer to member, so the test can both read the column and recognise it in its list of
    // columns.
    float FrameSample::*busy;
    void (*slowDown)(World&);
};

class FrameTimingsStageTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(FrameTimingsStageTest, TheWaitOfOneStageLandsInItsColumnAlone) {
    const StageCase& c = GetParam();
    World world;
    c.slowDown(world);
    const FrameTimings timings(world, nullptr);
    // A shorter step might run no fixed step at all, and the physics case would then never sleep.
    world.Step(world.time().fixedDeltaTime);  // one fixed step
    ASSERT_EQ(timings.history().count, 1U);
    const FrameSample& s = *timings.history().Latest();
    for (float FrameSample::*column :
         {&FrameSample::updateMs, &FrameSample::physicsMs, &FrameSample::renderMs}) {
        if (column == c.busy) {
            // sleep_for waits at least the time asked, so the lower bound is firm. The other
            // columns get 4 ms of room for their own small work.
            EXPECT_GE(s.*column, kWaitMs);
        } else {
            EXPECT_LT(s.*column, kWaitMs / 2.0F);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, FrameTimingsStageTest,
    ::testing::Values(StageCase{"Update", &FrameSample::updateMs,
                                [](World& w) {
                                    w.CreateGameObject("Busy").AddComponent<SlowUpdate>();
                                }},
                      StageCase{"Physics", &FrameSample::physicsMs,
                                [](World& w) { w.AddServer(std::make_unique<SlowPhysics>()); }},
                      StageCase{"Render", &FrameSample::renderMs,
                                [](World& w) { w.AddServer(std::make_unique<SlowRender>()); }}),
    [](const ::testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

TEST(FrameTimingsTest, TheRingKeepsTheLastFramesOldestFirstWithTheirAllocations) {
    World world;
    long allocations = 0;
    const FrameTimings timings(world, nullptr, [&allocations] { return allocations; });
    // Ten frames more than the ring holds, so it has to overwrite its oldest entries.
    const int frames = static_cast<int>(FrameTimings::kFrames) + 10;
    for (int frame = 1; frame <= frames; ++frame) {
        // The counter is a running total, so after frame 3 it reads 1 + 2 + 3 = 6 and the growth
        // in that frame is 3.
        allocations += frame;  // frame k allocates k times
        world.Step(1.0F / 60.0F);
    }
    const FrameTimings::History& h = timings.history();
    ASSERT_EQ(h.count, FrameTimings::kFrames);
    // Frames 1 to 10 have been overwritten, among them the first with its -1, so the oldest sample
    // left is frame 11 with 11 allocations.
    EXPECT_EQ(h.At(0).allocations, 11);
    EXPECT_EQ(h.At(1).allocations, 12);
    EXPECT_EQ(h.Latest()->allocations, frames);
}

TEST(FrameTimingsTest, TheFirstFrameHasNoAllocationCountAndNoCounterMeansNone) {
    World world;
    // Starts above zero so that reporting the bare total, 100, would be noticed.
    long allocations = 100;
    const FrameTimings counted(world, nullptr, [&allocations] { return allocations; });
    world.Step(1.0F / 60.0F);
    EXPECT_EQ(counted.history().Latest()->allocations, -1);

    World other;
    const FrameTimings uncounted(other, nullptr);
    other.Step(1.0F / 60.0F);
    // A second step is needed: the first frame gives -1 even with a counter, so only a later one
    // shows that none was passed.
    other.Step(1.0F / 60.0F);
    EXPECT_EQ(uncounted.history().Latest()->allocations, -1);
}

TEST(FrameTimingsTest, OffItRecordsNothingAndOnAgainItStartsAFreshHistory) {
    World world;
    long allocations = 0;
    FrameTimings timings(world, nullptr, [&allocations] { return allocations; });
    for (int i = 0; i < 3; ++i) {
        allocations += 5;
        world.Step(1.0F / 60.0F);
    }
    ASSERT_EQ(timings.history().count, 3U);

    timings.SetRecording(false);
    world.Step(1.0F / 60.0F);
    // Switching off keeps the samples already taken; the frame just stepped is not added.
    EXPECT_EQ(timings.history().count, 3U);

    allocations += 1000;  // made while nothing recorded: no frame may be charged with them
    timings.SetRecording(true);
    // The old samples go at the moment of switching on, before another frame has run.
    EXPECT_EQ(timings.history().count, 0U);
    world.Step(1.0F / 60.0F);
    allocations += 2;
    world.Step(1.0F / 60.0F);
    ASSERT_EQ(timings.history().count, 2U);
    EXPECT_EQ(timings.history().At(0).allocations, -1);
    // Measured from the total after the first new frame, hence 2 and not 1002.
    EXPECT_EQ(timings.history().At(1).allocations, 2);
}

}  // namespace
}  // namespace engine::test
