// What reaching through a missing Ref does: a clear error, logged by the frame like any other.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/MissingReferenceError.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::test {
namespace {

class Probe : public Component {
public:
    // Not zero, so that the sum kept by Reader shows how many reads succeeded: 5 after one, 10
    // after two.
    int value = 5;
};

// One way for a Ref to end up without a target. The make function builds it in the test's own
// world, and message is the whole expected what() text, which tells a reference that was never set
// from one whose target was destroyed.
struct MissingCase {
    std::string name;
    std::function<Ref<Probe>(World&)> make;
    std::string message;
};

class MissingRefTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingRefTest, ArrowAndStarRaiseTheMissingReferenceErrorWhileTheChecksStayQuiet) {
    World world;
    const Ref<Probe> ref = GetParam().make(world);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref);
    // Caught by hand because the text is compared as well as the type. FAIL() leaves the test if
    // the access does not throw.
    try {
        (void)ref->value;
        FAIL() << "expected a MissingReferenceError";
    } catch (const MissingReferenceError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    EXPECT_THROW((void)(*ref).value, MissingReferenceError);
}

INSTANTIATE_TEST_SUITE_P(
    Refs, MissingRefTest,
    ::testing::Values(
        MissingCase{"NeverSet", [](World&) { return Ref<Probe>(); },
                    "The engine::test::(anonymous namespace)::Probe reference is not set"},
        MissingCase{"Destroyed",
                    [](World& world) {
                        GameObject& go = world.CreateGameObject("probe");
                        Ref<Probe> ref(go.AddComponent<Probe>());
                        // The Ref had a live target until here, which is what separates this case
                        // from NeverSet.
                        world.DestroyImmediate(go);
                        return ref;
                    },
                    "The engine::test::(anonymous namespace)::Probe behind this reference has "
                    "been destroyed"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

// Reads its target every frame, as game code does, without checking it first.
class Reader : public Component {
public:
    Ref<Probe> target;
    int frames = 0;
    int sum = 0;
    void OnUpdate() override {
        // Counted before the read that may throw, so frames counts each update while sum grows
        // only on a successful read.
        ++frames;
        sum += target->value;
    }
};

TEST(RefTest, AComponentReachingADestroyedObjectLogsTheErrorAndTheFrameGoesOn) {
    LogCapture log;
    World world;
    GameObject& probe = world.CreateGameObject("probe");
    Reader& reader = world.CreateGameObject("reader").AddComponent<Reader>();
    reader.target = probe.AddComponent<Probe>();
    world.Step(kFrame);
    EXPECT_EQ(reader.sum, 5);

    world.Destroy(probe);
    world.Step(kFrame);  // still there this frame
    EXPECT_EQ(log.CountErrors(), 0U);
    world.Step(kFrame);
    world.Step(kFrame);
    // Of the four steps, two read 5 and two threw. The count of 4 shows that a component whose
    // update throws is still updated in the next frame.
    EXPECT_EQ(reader.frames, 4);
    EXPECT_EQ(reader.sum, 10);
    EXPECT_EQ(log.CountErrors(), 2U);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Exception in OnUpdate of reader: The "
                             "engine::test::(anonymous namespace)::Probe behind "
                             "this reference has been destroyed"));
}

}  // namespace
}  // namespace engine::test
