// CameraConstantWidth keeps the reference screen's view across screen shapes; SoloLayer shows
// one camera set-up of several.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderServer.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraConstantWidth.h"
#include "game/camera/GameCameraManager.h"

namespace camtest {
namespace {

using game::CameraConstantWidth;

float HorizontalOf(float verticalDegrees, float aspect) {
    constexpr float kDeg = 180.0F / std::numbers::pi_v<float>;
    return 2.0F * std::atan(std::tan(verticalDegrees / kDeg / 2.0F) * aspect) * kDeg;
}

struct Screen {
    const char* name;
    int width;
    int height;
};

// Each TEST_P below runs once per Screen. The null render server is given that screen's size as
// the window size, and Build then makes the cameras under test in that world.
class ConstantWidthTest : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        world.CreateScene("test");
        world.AddServer(std::make_unique<engine::NullRenderServer>(
            engine::WindowSize{GetParam().width, GetParam().height}));
    }
    // A rig object holding a camera (fov 60) and a virtual camera, inactive one included.
    CameraConstantWidth& Build(float widthOrHeight, engine::CameraProjection projection) {
        engine::GameObject& rig = world.CreateGameObject("Rig");
        engine::GameObject& cameraObject = world.CreateGameObject("Main Camera", &rig.transform());
        // Kept off while the rig is put together, so that the projection, the size, WidthOrHeight
        // and the virtual camera are all in place when the activation at the end runs the fit.
        cameraObject.SetActive(false);
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->projection = projection;
        camera->orthographicSize = 8.0F;
        auto& fit = cameraObject.AddComponent<CameraConstantWidth>();
        fit.WidthOrHeight = widthOrHeight;
        engine::GameObject& lens = world.CreateGameObject("Vcam", &rig.transform());
        // Stays off for the whole test, so the checks on vcam's field of view show that an
        // inactive virtual camera is fitted too.
        lens.SetActive(false);
        vcam = &lens.AddComponent<engine::VirtualCamera>();
        cameraObject.SetActive(true);  // created, then enabled: fitted
        return fit;
    }
    float aspect() const {
        // Both casts come before the division: as integers, 360 / 640 would be 0.
        return static_cast<float>(GetParam().width) / static_cast<float>(GetParam().height);
    }
    engine::World world;
    // Null until Build has run; the component itself lives in the world.
    engine::Camera* camera = nullptr;
    engine::VirtualCamera* vcam = nullptr;
};

TEST_P(ConstantWidthTest, KeepingTheWidthKeepsTheReferenceHorizontalView) {
    CameraConstantWidth& fit = Build(0.0F, engine::CameraProjection::Perspective);
    EXPECT_FLOAT_EQ(fit.initialFov(), 80.0F);  // 60 + 20
    const float reference = HorizontalOf(80.0F, 360.0F / 640.0F);
    // On the 1920 x 1080 screen the vertical angle has to shrink from 80 to about 29.7 degrees to
    // keep the same 50.5 degrees across.
    EXPECT_NEAR(HorizontalOf(camera->fieldOfView, aspect()), reference, 1e-3F);
    EXPECT_FLOAT_EQ(vcam->fieldOfView, camera->fieldOfView);
}

TEST_P(ConstantWidthTest, KeepingTheHeightKeepsTheVerticalView) {
    Build(1.0F, engine::CameraProjection::Perspective);
    // With WidthOrHeight at 1 the result must be the same 80 degrees on every screen, whatever its
    // aspect.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0F);
    EXPECT_FLOAT_EQ(vcam->fieldOfView, 80.0F);
}

// At 1920 x 1080 the size has to drop from 8 to 4.5 / 1.7778, about 2.53.
TEST_P(ConstantWidthTest, AnOrthographicCameraKeepsTheReferenceWidthInItsSize) {
    Build(0.0F, engine::CameraProjection::Orthographic);
    // Half the width seen is size x aspect: the reference 8 x 0.5625 on every screen.
    EXPECT_NEAR(camera->orthographicSize * aspect(), 8.0F * 0.5625F, 1e-4F);
}

// The lambda's text ends the name of each test, so a screen's name must be unique and hold letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    Screens, ConstantWidthTest,
    ::testing::Values(Screen{"Reference", 360, 640}, Screen{"TallPhone", 1080, 2340},
                      Screen{"Tablet", 1536, 2048}, Screen{"Landscape", 1920, 1080}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

TEST(ConstantWidthFovTest, FovTurnsAHorizontalViewIntoTheVerticalOneOfAScreen) {
    EXPECT_NEAR(CameraConstantWidth::Fov(90.0F, 1.0F), 90.0F, 1e-4F);
    // 2 atan(tan(45) / 2) = 53.13 degrees
    EXPECT_NEAR(CameraConstantWidth::Fov(90.0F, 2.0F), 53.1301F, 1e-3F);
}

TEST(SoloLayerTest, OnlyTheNamedLayerShowsWhereTheShownOneStood) {
    engine::World world;
    world.CreateScene("test");
    auto& manager = world.CreateGameObject("Layers").AddComponent<game::Game::CameraManager>();
    const char* names[] = {"Near", "Far", "Top"};
    for (const char* name : names) {
        engine::GameObject& layer = world.CreateGameObject(name);
        // Only the second layer starts shown, and it alone is given a pose below, so that pose can
        // reach the other layers only through SoloLayer.
        layer.SetActive(std::string(name) == "Far");
        manager.layers().emplace_back(&layer);
    }
    manager.layers()[1]->transform().SetPosition({1.0F, 2.0F, 3.0F});
    manager.layers()[1]->transform().SetEulerAngles({0.0F, 45.0F, 0.0F});
    manager.SoloLayer("Top");
    // The pose is checked on all three layers, the hidden ones included.
    for (const auto& layer : manager.layers()) {
        EXPECT_EQ(layer->activeSelf(), layer->name() == "Top") << layer->name();
        EXPECT_EQ(layer->transform().position(), engine::Vec3(1.0F, 2.0F, 3.0F));
        EXPECT_NEAR(layer->transform().eulerAngles().y, 45.0F, 1e-3F);
    }
}

}  // namespace
}  // namespace camtest
