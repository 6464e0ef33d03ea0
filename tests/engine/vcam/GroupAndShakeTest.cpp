// Target groups frame several objects as one; a shake jitters the camera and dies away.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/Presentation.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/ShakeFeedback.h"
#include "engine/vcam/TargetGroup.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine::test {
namespace {

constexpr float kFrame = 1.0F / 60.0F;

class VcamWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("test");
        ShowPresentationHeadless(world);  // what a player would see, with no GPU
    }
    GameObject& At(const char* name, Vec3 position) {
        GameObject& object = world.CreateGameObject(name);
        object.transform().SetPosition(position);
        return object;
    }
    World world;
};

using TargetGroupTest = VcamWorldTest;

TEST_F(TargetGroupTest, TheCentreIsTheWeightedMeanAndTheRadiusTheFarthestReach) {
    TargetGroup& group = world.CreateGameObject("Group").AddComponent<TargetGroup>();
    GameObject& light = At("Light", {0.0F, 0.0F, 0.0F});
    GameObject& heavy = At("Heavy", {10.0F, 0.0F, 0.0F});
    group.members = {{&light, 1.0F, 1.0F}, {&heavy, 3.0F, 2.0F}};
    EXPECT_EQ(group.Centre(), Vec3(7.5F, 0.0F, 0.0F));
    // Light lies 7.5 from the centre and needs 1 more; heavy 2.5 and 2.
    EXPECT_FLOAT_EQ(group.Radius(), 8.5F);

    group.DoUpdate();
    EXPECT_EQ(group.transform().position(), Vec3(7.5F, 0.0F, 0.0F));
}

TEST_F(TargetGroupTest, MembersGoneInactiveOrWithoutWeightDoNotCount) {
    TargetGroup& group = world.CreateGameObject("Group").AddComponent<TargetGroup>();
    group.transform().SetPosition({1.0F, 2.0F, 3.0F});
    GameObject& kept = At("Kept", {4.0F, 0.0F, 0.0F});
    GameObject& weightless = At("Weightless", {100.0F, 0.0F, 0.0F});
    GameObject& hidden = At("Hidden", {-100.0F, 0.0F, 0.0F});
    GameObject& destroyed = At("Destroyed", {0.0F, 100.0F, 0.0F});
    hidden.SetActive(false);
    group.members = {{&kept, 1.0F, 0.5F},
                     {&weightless, 0.0F, 1.0F},
                     {&hidden, 1.0F, 1.0F},
                     {&destroyed, 1.0F, 1.0F}};
    world.DestroyImmediate(destroyed);
    EXPECT_EQ(group.Centre(), Vec3(4.0F, 0.0F, 0.0F));
    EXPECT_FLOAT_EQ(group.Radius(), 0.5F);

    // With nobody left the group stays where it was.
    kept.SetActive(false);
    EXPECT_TRUE(group.IsEmpty());
    group.DoUpdate();
    EXPECT_EQ(group.transform().position(), Vec3(1.0F, 2.0F, 3.0F));
    EXPECT_EQ(group.Radius(), 0.0F);
}

using ShakeTest = VcamWorldTest;

std::vector<Vec3> Record(ShakeFeedback& shake, int frames) {
    std::vector<Vec3> offsets;
    for (int i = 0; i < frames; ++i) {
        shake.Advance(kFrame);
        offsets.push_back(shake.PositionOffset());
    }
    return offsets;
}

ShakeFeedback& MakeShake(World& world, uint32_t seed) {
    auto& shake = world.CreateGameObject("Shake").AddComponent<ShakeFeedback>();
    shake.seed = seed;
    shake.duration = 0.5F;
    shake.amplitude = 1.0F;
    return shake;
}

TEST_F(ShakeTest, AnImpulseDiesAwayToRest) {
    ShakeFeedback& shake = MakeShake(world, 7);
    shake.Play();
    const std::vector<Vec3> offsets = Record(shake, 29);  // up to 0.48 s of 0.5
    float early = 0.0F;
    float late = 0.0F;
    for (int i = 0; i < 10; ++i) {
        early = std::max(early, glm::length(offsets[static_cast<size_t>(i)]));
        late = std::max(late, glm::length(offsets[offsets.size() - 1 - static_cast<size_t>(i)]));
    }
    EXPECT_GT(early, 0.05F);
    EXPECT_LT(late, early / 4.0F);
    EXPECT_TRUE(shake.isPlaying());
    Record(shake, 2);
    EXPECT_FALSE(shake.isPlaying());
    EXPECT_EQ(shake.PositionOffset(), Vec3(0.0F));
    EXPECT_EQ(shake.RotationOffset(), Vec3(0.0F));
}

TEST_F(ShakeTest, TheSameSeedShakesTheSameWayAndLeavesTheWorldGeneratorAlone) {
    const Random::State before = world.random().state();
    ShakeFeedback& a = MakeShake(world, 42);
    ShakeFeedback& b = MakeShake(world, 42);
    ShakeFeedback& c = MakeShake(world, 43);
    a.Play();
    b.Play();
    c.Play();
    const std::vector<Vec3> first = Record(a, 20);
    EXPECT_EQ(first, Record(b, 20));
    EXPECT_NE(first, Record(c, 20));
    EXPECT_EQ(world.random().state(), before);
}

TEST_F(ShakeTest, ThePlayingShakeMovesTheBrainsCameraOnlyWhileItLasts) {
    world.AddServer(std::make_unique<NullRenderServer>());
    GameObject& object = world.CreateGameObject("Main Camera");
    Camera& camera = object.AddComponent<Camera>();
    CameraBrain& brain = object.AddComponent<CameraBrain>();
    At("Vcam", {0.0F, 1.0F, 0.0F}).AddComponent<VirtualCamera>();
    ShakeFeedback& shake = MakeShake(world, 5);
    world.Step(kFrame);
    shake.Play();
    world.Step(kFrame);
    EXPECT_NE(camera.transform().position(), brain.Output().position);
    for (int i = 0; i < 40; ++i) {
        world.Step(kFrame);
    }
    EXPECT_EQ(camera.transform().position(), Vec3(0.0F, 1.0F, 0.0F));
}

}  // namespace
}  // namespace engine::test
