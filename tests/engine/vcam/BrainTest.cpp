// The brain drives the real camera from the live virtual camera: who is live, how a change
// blends, and how a camera follows and aims.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/Presentation.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine::test {
namespace {

constexpr float kFrame = 1.0F / 60.0F;

class BrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("test");
        world.AddServer(std::make_unique<NullRenderServer>());
        // What a player would see, with no GPU.
        ShowPresentationHeadless(world);
        GameObject& object = world.CreateGameObject("Main Camera");
        camera = &object.AddComponent<Camera>();
        brain = &object.AddComponent<CameraBrain>();
        brain->OnCameraActivated.Subscribe(
            [this](VirtualCamera* in, VirtualCamera* out) { activations.emplace_back(in, out); });
        brain->OnBlendFinished.Subscribe([this](VirtualCamera* to) { finished.push_back(to); });
    }

    VirtualCamera& MakeVcam(const char* name, int priority, Vec3 position, float fov) {
        GameObject& object = world.CreateGameObject(name);
        object.transform().SetPosition(position);
        auto& vcam = object.AddComponent<VirtualCamera>();
        vcam.priority = priority;
        vcam.fieldOfView = fov;
        return vcam;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kFrame);
        }
    }

    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> activations;
    std::vector<VirtualCamera*> finished;
};

TEST_F(BrainTest, TheFirstCameraCutsAndAHigherPriorityOneTakesOver) {
    brain->defaultBlendTime = 0.0F;
    VirtualCamera& low = MakeVcam("Low", 5, {1.0F, 2.0F, 3.0F}, 40.0F);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);
    EXPECT_EQ(camera->transform().position(), Vec3(1.0F, 2.0F, 3.0F));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0F);

    VirtualCamera& high = MakeVcam("High", 20, {-4.0F, 0.0F, 0.0F}, 70.0F);
    MakeVcam("Lower", 1, {9.0F, 9.0F, 9.0F}, 10.0F);  // enabled later, but outranked
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &high);
    EXPECT_EQ(camera->transform().position(), Vec3(-4.0F, 0.0F, 0.0F));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0F);

    // Switching the winner off hands the view back to the best one left.
    high.gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);
    const std::vector<std::pair<VirtualCamera*, VirtualCamera*>> expected{
        {&low, nullptr}, {&high, &low}, {&low, &high}};
    EXPECT_EQ(activations, expected);
}

// A headless race has no one to look through its cameras: the rig does no work there. The
// brain asks when it is made, so the world here never shows its presentation.
TEST(BrainRestTest, AWorldThatShowsNothingLeavesTheCameraWhereItStands) {
    World world;
    world.CreateScene("test");
    world.AddServer(std::make_unique<NullRenderServer>());
    GameObject& object = world.CreateGameObject("Main Camera");
    Camera& camera = object.AddComponent<Camera>();
    CameraBrain& brain = object.AddComponent<CameraBrain>();
    brain.defaultBlendTime = 0.0F;
    GameObject& shot = world.CreateGameObject("Shot");
    shot.transform().SetPosition({1.0F, 2.0F, 3.0F});
    shot.AddComponent<VirtualCamera>();
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(brain.ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(camera.transform().position(), Vec3(0.0F));
    // What the brain does where it is shown is the rest of this file.
}

TEST_F(BrainTest, OfEqualPrioritiesTheOneEnabledLastIsLive) {
    brain->defaultBlendTime = 0.0F;
    VirtualCamera& a = MakeVcam("A", 10, {}, 60.0F);
    VirtualCamera& b = MakeVcam("B", 10, {}, 60.0F);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
}

TEST_F(BrainTest, ABlendHalfwayIsHalfwayAlongItsEasingInPositionAndFieldOfView) {
    brain->defaultBlendTime = 1.0F;
    brain->defaultBlendEase = Ease::InQuad;  // halfway in time is a quarter of the way
    MakeVcam("From", 1, {0.0F, 0.0F, 0.0F}, 40.0F);
    Frames(1);
    VirtualCamera& to = MakeVcam("To", 2, {8.0F, 0.0F, 4.0F}, 80.0F);
    Frames(1);  // the blend starts from the outgoing pose
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->ActiveBlendDuration(), 1.0F);
    EXPECT_NEAR(camera->transform().position().x, 0.0F, 1e-4F);

    Frames(30);
    EXPECT_NEAR(camera->transform().position().x, 2.0F, 1e-3F);
    EXPECT_NEAR(camera->transform().position().z, 1.0F, 1e-3F);
    EXPECT_NEAR(camera->fieldOfView, 50.0F, 1e-2F);
    EXPECT_TRUE(finished.empty());

    Frames(30);
    EXPECT_NEAR(camera->transform().position().x, 8.0F, 1e-4F);
    EXPECT_NEAR(camera->fieldOfView, 80.0F, 1e-4F);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveBlendDuration(), 0.0F);
    EXPECT_EQ(finished, std::vector<VirtualCamera*>{&to});
}

TEST_F(BrainTest, ACameraOfItsOwnBlendOverridesTheDefault) {
    brain->defaultBlendTime = 5.0F;
    MakeVcam("From", 1, {0.0F, 0.0F, 0.0F}, 60.0F);
    Frames(1);
    VirtualCamera& to = MakeVcam("To", 2, {10.0F, 0.0F, 0.0F}, 60.0F);
    to.overrideBlend = true;
    to.blendTime = 0.5F;
    to.blendEase = Ease::Linear;
    Frames(16);  // the start frame and 15 more: 0.25 s of 0.5
    EXPECT_NEAR(camera->transform().position().x, 5.0F, 1e-3F);
    Frames(15);
    EXPECT_EQ(finished, std::vector<VirtualCamera*>{&to});
}

TEST_F(BrainTest, AChangeMidBlendBlendsOnFromWhereTheViewIs) {
    brain->defaultBlendTime = 1.0F;
    brain->defaultBlendEase = Ease::Linear;
    MakeVcam("A", 1, {0.0F, 0.0F, 0.0F}, 60.0F);
    Frames(1);
    MakeVcam("B", 2, {10.0F, 0.0F, 0.0F}, 60.0F);
    Frames(31);  // halfway: x = 5
    ASSERT_NEAR(camera->transform().position().x, 5.0F, 1e-3F);
    MakeVcam("C", 3, {5.0F, 10.0F, 0.0F}, 60.0F);
    Frames(1);  // no jump back to either end
    EXPECT_NEAR(camera->transform().position().x, 5.0F, 1e-3F);
    EXPECT_NEAR(camera->transform().position().y, 0.0F, 1e-3F);
    Frames(30);
    EXPECT_NEAR(camera->transform().position().y, 5.0F, 1e-3F);
}

TEST_F(BrainTest, AFollowingCameraClosesTheGapAtTheRateOfItsDamping) {
    GameObject& target = world.CreateGameObject("Target");
    VirtualCamera& vcam = MakeVcam("Follow", 1, {}, 60.0F);
    vcam.SetFollow(&target.transform());
    vcam.followOffset = {0.0F, 2.0F, -5.0F};
    vcam.followDamping = 0.5F;
    Frames(1);  // the first update lands on the target
    EXPECT_EQ(camera->transform().position(), Vec3(0.0F, 2.0F, -5.0F));

    target.transform().SetPosition({10.0F, 0.0F, 0.0F});
    Frames(30);  // one time constant: e^-1 of the gap is left
    EXPECT_NEAR(camera->transform().position().x, 10.0F - 10.0F * std::exp(-1.0F), 1e-2F);
    Frames(300);
    EXPECT_NEAR(camera->transform().position().x, 10.0F, 1e-3F);
    EXPECT_NEAR(camera->transform().position().y, 2.0F, 1e-4F);
    EXPECT_NEAR(camera->transform().position().z, -5.0F, 1e-4F);
}

TEST_F(BrainTest, ALookAtCameraFacesItsTarget) {
    GameObject& target = world.CreateGameObject("Target");
    target.transform().SetPosition({10.0F, 0.0F, 10.0F});
    VirtualCamera& vcam = MakeVcam("Aim", 1, {}, 60.0F);
    vcam.SetLookAt(&target.transform());
    Frames(1);
    const Vec3 forward = camera->transform().forward();
    EXPECT_NEAR(glm::dot(forward, glm::normalize(Vec3(1.0F, 0.0F, 1.0F))), 1.0F, 1e-5F);
    EXPECT_NEAR(camera->WorldToViewportPoint(target.transform().position()).x, 0.5F, 1e-4F);
    EXPECT_NEAR(camera->transform().up().y, 1.0F, 1e-5F);  // no roll
}

TEST_F(BrainTest, WithoutAnyVirtualCameraTheCameraStaysPut) {
    camera->transform().SetPosition({3.0F, 3.0F, 3.0F});
    Frames(2);
    EXPECT_EQ(camera->transform().position(), Vec3(3.0F, 3.0F, 3.0F));
    EXPECT_TRUE(activations.empty());
}

}  // namespace
}  // namespace engine::test
