// The camera's conversions between world, viewport and screen points, which the UI and the
// camera rig rely on headless.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderServer.h"

namespace engine::test {
namespace {

// Places one camera in a world whose null render server reports a 1000 by 2000 target, then
// compares converted points with values worked out by hand. The fixture builds a new world for
// each test, so a test may move, turn or retag the camera freely. Expected numbers follow from
// that target: its middle is (500, 1000), and the view is half as wide as it is high. Screen and
// viewport points carry the distance ahead of the camera in z.
constexpr float kEps = 1e-3F;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("test");
        world.AddServer(std::make_unique<NullRenderServer>(WindowSize{1000, 2000}));
        camera = &world.CreateGameObject("Camera").AddComponent<Camera>();
    }
    World world;
    // Points at a component living in the world above; the fixture does not delete it.
    Camera* camera = nullptr;
};

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

TEST_F(CameraTest, APointStraightAheadLandsInTheMiddleOfTheScreenAtItsDistance) {
    camera->transform().SetPosition({2.0F, 3.0F, -10.0F});
    // The distance is measured from the camera, not the world origin: 5 - (-10) = 15.
    ExpectNear(camera->WorldToScreenPoint({2.0F, 3.0F, 5.0F}), {500.0F, 1000.0F, 15.0F});
    ExpectNear(camera->WorldToViewportPoint({2.0F, 3.0F, 5.0F}), {0.5F, 0.5F, 15.0F});
}

TEST_F(CameraTest, RightAndUpInTheWorldAreRightAndUpOnTheScreen) {
    const Vec3 right = camera->WorldToScreenPoint({1.0F, 0.0F, 10.0F});
    const Vec3 up = camera->WorldToScreenPoint({0.0F, 1.0F, 10.0F});
    EXPECT_GT(right.x, 500.0F);
    EXPECT_NEAR(right.y, 1000.0F, kEps);
    EXPECT_GT(up.y, 1000.0F);
    EXPECT_NEAR(up.x, 500.0F, kEps);
    // A camera turned to face the other way sees the world mirrored left to right.
    camera->transform().SetRotation(EulerDegrees({0.0F, 180.0F, 0.0F}));
    // After the half turn the camera looks along -z and its right is -x, so x = 1 falls left of
    // 500.
    EXPECT_LT(camera->WorldToScreenPoint({1.0F, 0.0F, -10.0F}).x, 500.0F);
}

TEST_F(CameraTest, TheTopEdgeOfThePerspectiveViewIsHalfTheFieldOfViewUp) {
    camera->fieldOfView = 90.0F;  // at distance d the view reaches d up and d / 2 across
    // With 90 degrees the half angle is 45, whose tangent is 1: 10 ahead the top edge is 10 up,
    // and the side edge 10 * 1000 / 2000 = 5 across.
    ExpectNear(camera->WorldToViewportPoint({0.0F, 10.0F, 10.0F}), {0.5F, 1.0F, 10.0F});
    ExpectNear(camera->WorldToViewportPoint({5.0F, 0.0F, 10.0F}), {1.0F, 0.5F, 10.0F});
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
    camera->transform().SetPosition({1.0F, 4.0F, -3.0F});
    camera->transform().SetRotation(EulerDegrees({20.0F, 35.0F, 0.0F}));
    for (CameraProjection projection :
         {CameraProjection::Perspective, CameraProjection::Orthographic}) {
        camera->projection = projection;
        // Hides the fixture's World inside the loop. The screen point's z carries the depth,
        // without which the way back would have no single answer.
        const Vec3 world{3.0F, 1.5F, 8.0F};
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
    }
}

TEST_F(CameraTest, AnOrthographicViewKeepsSizesWhateverTheDistance) {
    camera->projection = CameraProjection::Orthographic;
    camera->orthographicSize = 10.0F;
    // The size is half the view's height, so 10 up is the top edge at either distance.
    EXPECT_NEAR(camera->WorldToViewportPoint({0.0F, 10.0F, 3.0F}).y, 1.0F, kEps);
    EXPECT_NEAR(camera->WorldToViewportPoint({0.0F, 10.0F, 300.0F}).y, 1.0F, kEps);
}

TEST_F(CameraTest, TheViewportPlacesTheViewOnPartOfTheScreen) {
    camera->viewport = {0.5F, 0.0F, 0.5F, 0.5F};
    EXPECT_EQ(camera->PixelRect({1000, 2000}), Vec4(500.0F, 0.0F, 500.0F, 1000.0F));
    // The middle of the pixel rectangle, not of the target: 500 + 500 / 2 = 750 and 0 + 1000 / 2 =
    // 500.
    ExpectNear(camera->WorldToScreenPoint({0.0F, 0.0F, 5.0F}), {750.0F, 500.0F, 5.0F});
    // A viewport reaching off the target is cut at its edge.
    camera->viewport = {0.75F, 0.0F, 0.5F, 1.0F};
    // The view would end at 0.75 + 0.5 = 1.25 of the width; cut at 1 it keeps 0.25 * 1000 = 250
    // pixels.
    EXPECT_EQ(camera->PixelRect({1000, 2000}), Vec4(750.0F, 0.0F, 250.0F, 2000.0F));
}

TEST_F(CameraTest, ARayThroughAScreenPointPassesThroughTheWorldPointSeenThere) {
    camera->transform().SetRotation(EulerDegrees({10.0F, -20.0F, 0.0F}));
    const Vec3 world{-2.0F, 1.0F, 12.0F};
    const Vec3 screen = camera->WorldToScreenPoint(world);
    const CameraRay ray = camera->ScreenPointToRay({screen.x, screen.y});
    const Vec3 toPoint = world - ray.origin;
    // Holds only if the ray's direction has unit length and its origin lies on the line of sight
    // before the point.
    ExpectNear(glm::normalize(toPoint), ray.direction);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    auto& other = world.CreateGameObject("Other").AddComponent<Camera>();
    other.gameObject().SetTag("MainCamera");
    // Tagged after the other camera on purpose: the order of tagging must not decide which one is
    // found.
    camera->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &other);
}

TEST_F(CameraTest, LayersOutsideTheCullingMaskAreNotDrawn) {
    camera->cullingMask = LayerMask{LayerMask::Of(0).value | LayerMask::Of(5).value};
    EXPECT_TRUE(camera->DrawsLayer(0));
    EXPECT_TRUE(camera->DrawsLayer(5));
    EXPECT_FALSE(camera->DrawsLayer(4));
}

}  // namespace
}  // namespace engine::test
