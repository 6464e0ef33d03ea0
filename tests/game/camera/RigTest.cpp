// The camera rig of the shipped template, driven through CameraManager as the levels do.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/base/NullReferenceError.h"
#include "game/camera/CameraManager.h"
#include "tests/game/camera/RigFixture.h"

namespace camtest {
namespace {

using game::CameraManager;
using game::CameraTypeEnum;

// Counts the events that CameraManager forwards from the rig. The counters are subscribed before a
// test calls Init, so the change to the rig's first camera is counted too.
class RigTest : public RigFixture {
protected:
    void SetUp() override {
        // The base set-up must still run, as it copies the template and makes the scene; this
        // override would otherwise replace it.
        RigFixture::SetUp();
        CameraManager::OnCameraChanged().Subscribe([this] { ++changed; });
        CameraManager::OnCameraBlendEnded().Subscribe([this] { ++blendEnded; });
    }
    // Init, the rig's first frames (start, then its cameras re-enabled on the follower).
    void StartRig() {
        CameraManager::Init();
        Frames(2);
    }
    engine::GameObject& Racer(engine::Vec3 position) {
        engine::GameObject& racer = world.CreateGameObject("Racer");
        racer.transform().SetPosition(position);
        return racer;
    }
    // Names the phase cameras that are switched on, in the order of the rig's list. Comparing the
    // whole list shows both that the right camera is on and that no other is.
    std::vector<std::string> ActiveCameraNames() {
        std::vector<std::string> names;
        for (const game::CameraItem& item : rig().cameras()) {
            if (item.camera->gameObject().activeSelf()) {
                names.push_back(item.camera->gameObject().name());
            }
        }
        return names;
    }
    int changed = 0;
    int blendEnded = 0;
};

// The second Init must find the rig already there. Each of the rig's own events then has a single
// subscriber; a second one would make changed 2 after the first frames.
TEST_F(RigTest, InitTwiceMakesOneRigAndForwardsEachEventOnce) {
    CameraManager::Init();
    game::CameraController* first = &rig();
    CameraManager::Init();
    EXPECT_EQ(&rig(), first);
    EXPECT_EQ(world.FindObjectsOfType<game::CameraController>().size(), 1U);
    EXPECT_EQ(rig().OnCameraChanged.Count(), 1U);
    EXPECT_EQ(rig().OnCameraBlendEnded.Count(), 1U);
    EXPECT_NE(CameraManager::Feedbacks(), nullptr);
    // The rig is kept when scenes change, so it is not tied to the test scene.
    EXPECT_TRUE(world.IsPersistent(rig().gameObject()));

    Frames(2);
    EXPECT_EQ(changed, 1);  // the first camera, forwarded once
    EXPECT_EQ(world.FindObjectsOfType<game::CameraTargetFollower>().size(), 1U);
}

TEST_F(RigTest, TheRigStartsOnItsFirstCameraFollowingTheTargetFollower) {
    StartRig();
    EXPECT_EQ(CameraManager::GetActiveCamera().type, CameraTypeEnum::START);
    EXPECT_EQ(ActiveCameraNames(), std::vector<std::string>{"StartCamera"});
    engine::Camera* main = CameraManager::Main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject().name(), "Main Camera");
    EXPECT_EQ(rig().brain()->ActiveVirtualCamera(), CameraManager::GetActiveCamera().camera.get());
    // All the phase cameras follow and look at the one follower object, the inactive ones too, so
    // a change of target needs no change to the cameras.
    for (const game::CameraItem& item : rig().cameras()) {
        EXPECT_EQ(item.camera->follow.get(), &rig().TargetFollower()->gameObject());
        EXPECT_EQ(item.camera->lookAt.get(), &rig().TargetFollower()->gameObject());
    }
    // The brain put the main camera where the live camera stands.
    EXPECT_EQ(main->transform().position(),
              CameraManager::GetActiveCamera().camera->State().position);
}

TEST_F(RigTest, APhaseChangeRaisesChangedAndBlendEndedAfterTheBlendInRealTime) {
    StartRig();
    Frames(1);
    // The start raises events of its own, so the counts are taken here and only the differences
    // made by Activate are checked.
    const int changedBefore = changed;
    const int endedBefore = blendEnded;
    world.time().timeScale = 0.25F;  // the blend wait does not slow down with the game
    CameraManager::Activate(CameraTypeEnum::PLAY);
    EXPECT_EQ(CameraManager::GetActiveCamera().type, CameraTypeEnum::PLAY);
    EXPECT_EQ(ActiveCameraNames(), std::vector<std::string>{"PlayCamera"});
    Frames(1);
    EXPECT_EQ(changed, changedBefore + 1);
    const float blend = rig().brain()->ActiveBlendDuration();
    ASSERT_GT(blend, 0.0F);  // the template gives the play camera a blend of its own
    // One frame has already run, so this stops one frame short of the blend's end. For a blend of
    // 0.5 s that is 1 + 28 = 29 frames, or 0.483 s, and no event may have come yet.
    Frames(static_cast<int>(blend * 60.0F) - 2);
    EXPECT_EQ(blendEnded, endedBefore);
    // Carries the example to 32 frames, or 0.533 s of real time. At a time scale of 0.25 only
    // 0.133 s of game time has passed, so a wait on game time would not have ended.
    Frames(3);
    EXPECT_EQ(blendEnded, endedBefore + 1);
}

TEST_F(RigTest, AnInstantTargetIsJoinedAtOnceAndAnyOtherAtThirtyUnitsPerSecond) {
    StartRig();
    engine::GameObject& racer = Racer({5.0F, 1.0F, 20.0F});
    // A turn of 90 degrees about y points forward along the right axis, so the dot product below
    // is 1 when the follower took the racer's rotation as well as its position.
    racer.transform().SetEulerAngles({0.0F, 90.0F, 0.0F});
    CameraManager::SetTarget(&racer.transform(), true);
    engine::Transform& follower = rig().TargetFollower()->transform();
    EXPECT_EQ(follower.position(), engine::Vec3(5.0F, 1.0F, 20.0F));
    EXPECT_NEAR(glm::dot(follower.forward(), engine::kRight), 1.0F, 1e-5F);
    EXPECT_EQ(CameraManager::GetTarget(), &racer.transform());

    // Starts 100 units ahead of the follower, far enough that half a second at 30 units per second
    // cannot reach it.
    engine::GameObject& far = Racer({5.0F, 1.0F, 120.0F});
    CameraManager::SetTarget(&far.transform());  // not instant by default
    Frames(30);                                  // 0.5 s: 25 fixed steps of 0.02 s
    // Each fixed step moves the follower 0.6 units, and 25 of them make 15, so it stands at z =
    // 35.
    EXPECT_NEAR(follower.position().z, 20.0F + 30.0F * 0.5F, 1e-3F);
}

TEST_F(RigTest, AGroupTargetFollowsTheWeightedCentreOfItsMembers) {
    StartRig();
    engine::GameObject& a = Racer({0.0F, 0.0F, 0.0F});
    engine::GameObject& b = Racer({0.0F, 0.0F, 8.0F});
    const std::vector<engine::Transform*> targets{&a.transform(), &b.transform()};
    // The first number of each pair is the weight: (1 x 0 + 3 x 8) / 4 puts the centre at z = 6.
    // Equal weights would put it at 4, as the second call does.
    const std::vector<game::CameraGroupTargetParameters> parameters{{1.0F, 1.0F}, {3.0F, 1.0F}};
    CameraManager::SetTarget(targets, true, &parameters);
    engine::TargetGroup* group = CameraManager::GetTargetGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->gameObject().name(), "TargetGroup");
    EXPECT_EQ(group->transform().parent(), &rig().transform());
    EXPECT_EQ(rig().TargetFollower()->transform().position(), engine::Vec3(0.0F, 0.0F, 6.0F));

    // Without parameters every member weighs the same; the same group is reused.
    CameraManager::SetTarget(targets, true);
    EXPECT_EQ(CameraManager::GetTargetGroup(), group);
    EXPECT_EQ(rig().TargetFollower()->transform().position(), engine::Vec3(0.0F, 0.0F, 4.0F));

    // One entry for two targets. The count must be checked before the group is touched, since the
    // members and their weights are expected to be unchanged afterwards.
    const std::vector<game::CameraGroupTargetParameters> tooFew{{1.0F, 1.0F}};
    try {
        CameraManager::SetTarget(targets, true, &tooFew);
        ADD_FAILURE() << "too few parameters were taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Parameters array length less then elements count");
    }
    EXPECT_EQ(group->members.size(), 2U);  // nothing changed
    EXPECT_EQ(group->members[1].weight, 1.0F);

    // A plain target is not a group.
    CameraManager::SetTarget(&a.transform(), true);
    // The accessor tells whether the current target is a group, so it gives null here although a
    // group was in use just before.
    EXPECT_EQ(CameraManager::GetTargetGroup(), nullptr);
}

TEST_F(RigTest, SwitchCamerasCycleAndWrapAndRejectIndicesOutside) {
    StartRig();
    const int count = static_cast<int>(rig().switchCameras().size());
    // With fewer than two switch cameras, the step from 0 to 1 below could not be told from a
    // wrap.
    ASSERT_GE(count, 2);
    // Starts at the last index, so that the next change has to wrap to 0.
    rig().SetSwitchCamera(count - 1);
    EXPECT_EQ(rig().activeSwitchCamera(), count - 1);
    rig().ChangeSwitchCamera();
    EXPECT_EQ(rig().activeSwitchCamera(), 0);
    EXPECT_EQ(CameraManager::GetActiveCamera().camera, rig().switchCameras()[0].camera);
    rig().ChangeSwitchCamera();
    EXPECT_EQ(rig().activeSwitchCamera(), 1);
    EXPECT_EQ(ActiveCameraNames(),
              std::vector<std::string>{rig().switchCameras()[1].camera->gameObject().name()});

    // Both ends of the range are tried: -1, and count, which is one past the last index. A
    // rejected index must leave the active one as it was.
    EXPECT_THROW(rig().SetSwitchCamera(-1), std::out_of_range);
    EXPECT_THROW(rig().SetSwitchCamera(count), std::out_of_range);
    EXPECT_EQ(rig().activeSwitchCamera(), 1);
}

TEST_F(RigTest, EveryCameraBelowMainTakesMainsLens) {
    StartRig();
    engine::Camera* main = CameraManager::Main();
    engine::GameObject& child = world.CreateGameObject("Overlay", &main->transform());
    engine::Camera& overlay = child.AddComponent<engine::Camera>();
    // A value unlike the rig's own, on a camera added after the start.
    overlay.fieldOfView = 10.0F;
    // The list is taken at start: a rig started with the child in place copies onto it.
    std::vector<engine::Camera*> before;
    for (const auto& ref : rig().mainChildCameras()) {
        before.push_back(ref.get());
    }
    // The rig's own cameras below main (the effects camera) are on it; the later one is not.
    EXPECT_NE(std::find(before.begin(), before.end(), main), before.end());
    EXPECT_EQ(std::find(before.begin(), before.end(), &overlay), before.end());
    // Main is on the list itself, so with a single entry the loop below would only compare main
    // with itself.
    ASSERT_GT(before.size(), 1U);
    // The field of view is the part of the lens compared below, so main is made a perspective
    // camera first.
    main->projection = engine::CameraProjection::Perspective;
    Frames(1);
    // The lens passes down in two steps within one frame: from the active virtual camera to main,
    // then from main to the cameras listed below it.
    EXPECT_FLOAT_EQ(main->fieldOfView, CameraManager::GetActiveCamera().camera->fieldOfView);
    for (engine::Camera* below : before) {
        EXPECT_FLOAT_EQ(below->fieldOfView, main->fieldOfView) << below->gameObject().name();
    }
}

TEST_F(RigTest, TheUiCameraGoesToTheWindowCanvas) {
    engine::GameObject& windows = world.CreateGameObject("Windows");
    // The window canvas differs from the level canvas in two ways: its object persists across
    // scenes, and it has a sorting order of 10. Both canvases exist before the rig starts, and
    // only this one may be given the UI camera.
    world.DontDestroyOnLoad(windows);
    engine::Canvas& canvas = windows.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(10);
    engine::Canvas& levelCanvas =
        world.CreateGameObject("LevelCanvas").AddComponent<engine::Canvas>();
    StartRig();
    ASSERT_NE(rig().uiCamera(), nullptr);
    EXPECT_EQ(canvas.worldCamera(), &rig().uiCamera()->gameObject());
    EXPECT_EQ(levelCanvas.worldCamera(), nullptr);
}

// Without a rig, Activate and GetTarget raise, while Feedbacks gives null, so a caller can test
// for feedbacks without catching anything.
TEST_F(RigTest, FacadeCallsBeforeInitRaiseNullReference) {
    EXPECT_THROW(CameraManager::Activate(CameraTypeEnum::PLAY), game::NullReferenceError);
    EXPECT_THROW(CameraManager::GetTarget(), game::NullReferenceError);
    EXPECT_EQ(CameraManager::Feedbacks(), nullptr);
}

TEST_F(RigTest, FeedbacksShakePlaysTheRigsShake) {
    StartRig();
    game::CameraFeedbacks* feedbacks = CameraManager::Feedbacks();
    ASSERT_NE(feedbacks, nullptr);
    ASSERT_NE(feedbacks->shake(), nullptr);
    EXPECT_FALSE(feedbacks->shake()->isPlaying());
    // The state of the world's random generator is kept and compared at the end: a shake must not
    // draw from it, or playing one would change the numbers that the game draws afterwards.
    const engine::Random::State gameplay = world.random().state();
    feedbacks->Shake();
    Frames(1);
    EXPECT_TRUE(feedbacks->shake()->isPlaying());
    // The shake moves the main camera away from the pose that the brain worked out; the brain's
    // own output stays the measure of where the camera would stand without it.
    EXPECT_NE(CameraManager::Main()->transform().position(), rig().brain()->Output().position);
    // One second of frames, by the end of which the shake must have stopped by itself.
    Frames(60);
    EXPECT_FALSE(feedbacks->shake()->isPlaying());
    EXPECT_EQ(world.random().state(), gameplay);
}

// A rig of two phase cameras, with or without its feedbacks and main camera.
std::string SmallRig(bool feedbacks, bool mainCamera) {
    std::string children = R"(
      { "name": "Start", "active": false, "components": [ { "type": "VirtualCamera" } ] },
      { "name": "Play", "active": false, "components": [ { "type": "VirtualCamera" } ] })";
    // Each optional child brings its own leading comma, so the list stays valid JSON with either,
    // both or neither of them.
    if (mainCamera) {
        children += R"(,
      { "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] })";
    }
    if (feedbacks) {
        children += R"(,
      { "name": "Feedbacks", "components": [ { "type": "CameraFeedbacks" } ] })";
    }
    // The items name their cameras by the child objects' names. Only START and PLAY are listed,
    // which leaves FINISH as a type with no camera, and the main camera is written without a
    // brain.
    return R"({ "name": "CameraController",
      "components": [ { "type": "CameraController", "_cameras": [
        { "type": "START", "camera": "Start" }, { "type": "PLAY", "camera": "Play" } ] } ],
      "children": [)" +
           children + "] }";
}

// This error leaves Init itself, so it can be caught here, unlike the one for a missing main
// camera, which comes up in the frames after Init.
TEST_F(RigTest, ARigWithoutFeedbacksStopsInitWithItsError) {
    WriteRig(SmallRig(false, true));
    try {
        CameraManager::Init();
        ADD_FAILURE() << "a rig without feedbacks was taken";
    } catch (const game::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Camera feedbacks is null");
    }
    EXPECT_TRUE(CameraManager::HasController());  // the rig itself was made
}

TEST_F(RigTest, ARigWithoutAMainCameraStopsAtStartWithItsError) {
    WriteRig(SmallRig(true, false));
    // Init passes, as the feedbacks are present. The error comes up while the frames run and ends
    // in the log, so the test looks for its text there and catches nothing.
    CameraManager::Init();
    Frames(2);
    EXPECT_TRUE(Logged("MainCamera is null"));
    EXPECT_EQ(rig().Main(), nullptr);
    EXPECT_EQ(rig().TargetFollower(), nullptr);  // the start went no further
}

// The failed Activate has already switched the other cameras off when it raises. The rig stays
// usable: a later Activate with a type it has switches that camera on.
TEST_F(RigTest, AMissingPhaseCameraRaisesItsTypeAndLeavesEveryCameraOff) {
    WriteRig(SmallRig(true, true));
    StartRig();
    EXPECT_TRUE(rig().brain() != nullptr);  // a main camera without a brain gets one
    try {
        CameraManager::Activate(CameraTypeEnum::FINISH);
        ADD_FAILURE() << "no FINISH camera, yet nothing was raised";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cant find camera with type FINISH");
    }
    EXPECT_TRUE(ActiveCameraNames().empty());
    CameraManager::Activate(CameraTypeEnum::PLAY);
    EXPECT_EQ(ActiveCameraNames(), std::vector<std::string>{"Play"});
}

TEST_F(RigTest, AnItemWithoutACameraIsANullReference) {
    WriteRig(R"({ "name": "CameraController",
      "components": [ { "type": "CameraController", "_cameras": [ { "type": "START" } ] } ],
      "children": [ { "name": "Feedbacks", "components": [ { "type": "CameraFeedbacks" } ] } ] })");
    CameraManager::Init();
    Frames(1);
    EXPECT_TRUE(Logged("has no virtual camera"));
    EXPECT_THROW(rig().SetActive(nullptr), game::NullReferenceError);
    // The item exists but holds no camera, a second way to the same error; the line before passes
    // no item at all.
    EXPECT_THROW(rig().SetActive(&rig().cameras()[0]), game::NullReferenceError);
}

}  // namespace
}  // namespace camtest
