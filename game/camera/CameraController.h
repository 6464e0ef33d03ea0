#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/TargetGroup.h"
#include "game/camera/CameraItem.h"
#include "game/camera/CameraTargetFollower.h"

namespace engine {
class Canvas;
class Transform;
class TypeBuilder;
}  // namespace engine

namespace game {

// The camera rig of "Main/CameraController": one virtual camera per level phase, of which one
// is active at a time, blended onto the main camera by its brain, all following and looking
// at one smoothed target follower. Reached through CameraManager.
class CameraController : public engine::Component {
public:
    // The brain has gone to another camera; its blend has ended.
    engine::Event<> OnCameraChanged;
    engine::Event<> OnCameraBlendEnded;

    static void Describe(engine::TypeBuilder& t);

    // The engine's main camera, found at start; none before.
    engine::Camera* Main() const { return _main.get(); }
    // The item activated last (its camera is none before the first activation).
    const CameraItem& ActiveCamera() const { return _activeCamera; }
    CameraTargetFollower* TargetFollower() const { return _targetFollower.get(); }
    engine::CameraBrain* brain() const { return _brain.get(); }
    engine::Camera* uiCamera() const { return _uiCamera.get(); }
    const std::vector<CameraItem>& cameras() const { return _cameras; }
    const std::vector<CameraItem>& switchCameras() const { return _switchCameras; }
    int activeSwitchCamera() const { return _activeSwitchCamera; }
    const std::vector<engine::Ref<engine::Camera>>& mainChildCameras() const {
        return _mainChildCameras;
    }

    // Deactivates every phase camera and activates the first of type; none of that type
    // raises "Cant find camera with type <TYPE>" and leaves them all deactivated.
    void SetActive(CameraTypeEnum type);
    // Deactivates every phase camera and activates item's; an item without a camera (or none)
    // raises NullReferenceError.
    void SetActive(const CameraItem* item);
    void DisableAllCameras();
    // The next switch camera (after the last comes the first); std::out_of_range without any.
    void ChangeSwitchCamera();
    // std::out_of_range unless 0 <= index < the number of switch cameras.
    void SetSwitchCamera(int index);

    void SetTarget(engine::Transform* target, bool instant);
    // The follower follows a group of the targets. parameters none: weight 1 and radius 1
    // each; shorter than targets raises std::invalid_argument "Parameters array length less
    // then elements count" before anything changes.
    void SetTarget(const std::vector<engine::Transform*>& targets,
                   const std::vector<CameraGroupTargetParameters>* parameters, bool instant);
    // The rig's group (made under the rig on first use) holding one member per target.
    engine::TargetGroup& GetTargetGroup(const std::vector<engine::Transform*>& targets,
                                        const std::vector<CameraGroupTargetParameters>* parameters);

    void OnStart() override;

private:
    CameraTargetFollower& EnsureTargetFollower();
    void CheckCameras() const;
    void FindMain();
    void GiveUiCameraToWindowCanvas();
    engine::Canvas* FindWindowCanvas() const;
    void SubscribeToBrain();
    void CopyLensToChildCameras();
    engine::Routine RaiseBlendEnded(float seconds);
    engine::Routine TargetCameras(engine::Ref<engine::GameObject> follower, bool lookAt);

    std::vector<CameraItem> _cameras;
    std::vector<CameraItem> _switchCameras;
    int _activeSwitchCamera = 0;
    engine::Ref<engine::Camera> _uiCamera;

    engine::Ref<engine::Camera> _main;
    CameraItem _activeCamera;
    engine::Ref<engine::CameraBrain> _brain;
    std::vector<engine::Ref<engine::Camera>> _mainChildCameras;
    engine::Ref<engine::TargetGroup> _targetGroup;
    engine::Ref<CameraTargetFollower> _targetFollower;
};

}  // namespace game
