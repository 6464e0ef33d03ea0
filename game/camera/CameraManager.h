#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraFeedbacks.h"

namespace game {

// The static way to the camera rig of the current world. Init() creates the rig from
// "Main/CameraController" (kept across scene unloading) the first time in a world; later calls
// create nothing new and leave one forwarding of each rig event to the static ones. Each world
// keeps its own rig and events.
class CameraManager {
public:
    static constexpr bool DEFAULT_CAMERA_INSTANT_TARGET_SET = false;

    static engine::Event<>& OnCameraChanged();
    static engine::Event<>& OnCameraBlendEnded();

    static void Init() {
        LoadController();
        LoadFeedbacks();
    }
    static void LoadController();
    // NullReferenceError "Camera feedbacks is null" when the rig holds none.
    static void LoadFeedbacks();

    // The rig; NullReferenceError before Init().
    static CameraController& Controller();
    static bool HasController() { return ControllerOrNull() != nullptr; }

    static void Activate(CameraTypeEnum type) { Controller().SetActive(type); }
    static void SetTarget(engine::Transform* target,
                          bool instant = DEFAULT_CAMERA_INSTANT_TARGET_SET) {
        Controller().SetTarget(target, instant);
    }
    static void SetTarget(const std::vector<engine::Transform*>& targets, bool instant,
                          const std::vector<CameraGroupTargetParameters>* parameters = nullptr) {
        Controller().SetTarget(targets, parameters, instant);
    }
    static engine::Transform* GetTarget();
    // The group the follower follows, or none when its target is not a group.
    static engine::TargetGroup* GetTargetGroup();
    static const CameraItem& GetActiveCamera() { return Controller().ActiveCamera(); }
    static engine::Camera* Main() { return Controller().Main(); }
    // None before LoadFeedbacks().
    static CameraFeedbacks* Feedbacks();

private:
    struct State {
        engine::Ref<CameraController> controller;
        engine::Ref<CameraFeedbacks> feedbacks;
        engine::Event<> onCameraChanged;
        engine::Event<> onCameraBlendEnded;
        engine::Event<>::Token changedToken = 0;
        engine::Event<>::Token blendEndedToken = 0;
    };
    static State& Local();
    static CameraController* ControllerOrNull();
};

}  // namespace game
