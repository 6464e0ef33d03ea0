/*
 * Runs the camera rig: start-up wires the main camera, its brain, the UI camera and the follower
 * together, then activates the first phase camera. Later switches go through SetActive, which
 * turns off the phase cameras' objects before turning on one. The brain reports back through two
 * subscriptions, one raising the change and blend events, the other copying the main lens to child
 * cameras. Targets never reach the virtual cameras directly: they go to the follower, and several
 * targets are first merged into one group.
 */
#include "game/camera/CameraController.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/base/NullReferenceError.h"

namespace game {

void CameraItem::Describe(engine::TypeBuilder& t) {
    t.Field("type", &CameraItem::type)
        .Field("camera", &CameraItem::camera)
        .Field("switchable", &CameraItem::switchable);
}

void CameraController::Describe(engine::TypeBuilder& t) {
    t.Field("_cameras", &CameraController::_cameras)
        .Field("_switchCameras", &CameraController::_switchCameras)
        .Field("_activeSwitchCamera", &CameraController::_activeSwitchCamera)
        .Field("_uiCamera", &CameraController::_uiCamera);
}

// The order matters. CheckCameras throws before anything is changed, and FindMain must set _brain
// before SubscribeToBrain dereferences it. The follower must exist before the two routines, which
// give it to the cameras as follow target and as look-at target.
void CameraController::OnStart() {
    CheckCameras();
    FindMain();
    GiveUiCameraToWindowCanvas();
    SubscribeToBrain();
    engine::Ref<engine::GameObject> follower(EnsureTargetFollower().gameObject());
    StartRoutine(TargetCameras(follower, false));
    StartRoutine(TargetCameras(follower, true));
    if (!_cameras.empty()) {
        SetActive(&_cameras.front());
    }
}

CameraTargetFollower& CameraController::EnsureTargetFollower() {
    // A level may set its target before the rig's first frame; the follower it sets then is
    // the one the rig's cameras follow once it starts.
    if (!_targetFollower) {
        _targetFollower = &CameraTargetFollower::CreateTarget();
    }
    return *_targetFollower;
}

// Covers the phase cameras only; a switch camera without a virtual camera is caught when SetActive
// is asked for it.
void CameraController::CheckCameras() const {
    for (size_t i = 0; i < _cameras.size(); ++i) {
        if (!_cameras[i].camera) {
            throw NullReferenceError("Camera " + std::to_string(i) + " (" +
                                     std::string(CameraTypeName(_cameras[i].type)) + ") of '" +
                                     name() + "' has no virtual camera");
        }
    }
}

void CameraController::FindMain() {
    engine::Camera* main = engine::Camera::Main(world());
    if (main == nullptr) {
        throw NullReferenceError("MainCamera is null");
    }
    _main = main;
    std::vector<engine::Camera*> cameras;
    main->gameObject().GetComponentsInChildren(cameras, true);
    _mainChildCameras.assign(cameras.begin(), cameras.end());
    engine::CameraBrain* brain = main->GetComponent<engine::CameraBrain>();
    // A main camera set up without a brain still has to follow the rig.
    _brain = brain != nullptr ? brain : &main->gameObject().AddComponent<engine::CameraBrain>();
}

// Either side may be absent: without a persistent canvas or a UI camera, start-up goes on and
// nothing is assigned.
void CameraController::GiveUiCameraToWindowCanvas() {
    engine::Canvas* canvas = FindWindowCanvas();
    if (canvas != nullptr && _uiCamera) {
        canvas->SetWorldCamera(&_uiCamera->gameObject());
    }
}

engine::Canvas* CameraController::FindWindowCanvas() const {
    // The window canvas is the one kept across scene unloading that draws in front of the
    // rest: the window controller's, made once at start-up like this rig.
    engine::Canvas* best = nullptr;
    for (engine::Canvas* canvas : world().FindObjectsOfType<engine::Canvas>(true)) {
        // The strict comparison keeps the first canvas found when sorting orders tie.
        if (world().IsPersistent(canvas->gameObject()) &&
            (best == nullptr || canvas->sortingOrder() > best->sortingOrder())) {
            best = canvas;
        }
    }
    return best;
}

void CameraController::SubscribeToBrain() {
    _brain->OnCameraActivated.Subscribe(
        *this, [this](engine::VirtualCamera* /*incoming*/, engine::VirtualCamera* /*outgoing*/) {
            OnCameraChanged.Raise();
            // The blend's length is read at the moment of activation; if the brain is gone the
            // wait is 0 seconds.
            StartRoutine(RaiseBlendEnded(_brain ? _brain->ActiveBlendDuration() : 0.0F));
        });
    _brain->OnCameraUpdated.Subscribe(*this, [this] { CopyLensToChildCameras(); });
}

engine::Routine CameraController::RaiseBlendEnded(float seconds) {
    co_await engine::RealSeconds{seconds};
    OnCameraBlendEnded.Raise();
}

// The follower is taken by value as a Ref because the routine outlives the call that starts it,
// and the object may be destroyed during the awaited frame. The cameras then get a null target.
engine::Routine CameraController::TargetCameras(engine::Ref<engine::GameObject> follower,
                                                bool lookAt) {
    for (CameraItem& item : _cameras) {
        if (item.camera) {
            // This switches the virtual camera component, while SetActive switches its game
            // object, so re-enabling every component below does not change which phase camera is
            // active.
            item.camera->SetEnabled(false);
        }
    }
    co_await engine::NextFrame{};
    engine::Transform* target = follower ? &follower->transform() : nullptr;
    for (CameraItem& item : _cameras) {
        // Looked up again after the wait, since a camera may have gone in the meantime.
        if (engine::VirtualCamera* vcam = item.camera.get()) {
            if (lookAt) {
                vcam->SetLookAt(target);
            } else {
                vcam->SetFollow(target);
            }
            vcam->SetEnabled(true);
        }
    }
}

void CameraController::CopyLensToChildCameras() {
    const engine::Camera* main = _main.get();
    if (main == nullptr) {
        return;
    }
    for (const engine::Ref<engine::Camera>& ref : _mainChildCameras) {
        // Skips cameras destroyed since start-up, and the main camera itself if the search listed
        // it.
        if (engine::Camera* camera = ref.get(); camera != nullptr && camera != main) {
            camera->projection = main->projection;
            camera->orthographicSize = main->orthographicSize;
            camera->fieldOfView = main->fieldOfView;
        }
    }
}

void CameraController::DisableAllCameras() {
    for (const CameraItem& item : _cameras) {
        if (engine::VirtualCamera* vcam = item.camera.get()) {
            vcam->gameObject().SetActive(false);
        }
    }
}

void CameraController::SetActive(CameraTypeEnum type) {
    DisableAllCameras();
    for (const CameraItem& item : _cameras) {
        if (item.type == type) {
            SetActive(&item);
            return;
        }
    }
    throw std::runtime_error("Cant find camera with type " + std::string(CameraTypeName(type)));
}

void CameraController::SetActive(const CameraItem* item) {
    DisableAllCameras();
    if (item == nullptr || !item->camera) {
        throw NullReferenceError("Camera item is null or has no virtual camera");
    }
    item->camera->gameObject().SetActive(true);
    // Stores a copy, so the item passed in need not outlive the call.
    _activeCamera = *item;
}

// Wraps round by remainder: with three cameras, index 2 leads to (2 + 1) % 3 = 0. The empty check
// must come first, as a remainder by zero is undefined.
void CameraController::ChangeSwitchCamera() {
    if (_switchCameras.empty()) {
        throw std::out_of_range("There are no switch cameras to change to");
    }
    SetSwitchCamera((_activeSwitchCamera + 1) % static_cast<int>(_switchCameras.size()));
}

void CameraController::SetSwitchCamera(int index) {
    if (index < 0 || index >= static_cast<int>(_switchCameras.size())) {
        throw std::out_of_range("Switch camera index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(_switchCameras.size()));
    }
    // Stored before activation, so if SetActive throws, the new index stays and the next
    // ChangeSwitchCamera moves on from it.
    _activeSwitchCamera = index;
    SetActive(&_switchCameras[static_cast<size_t>(index)]);
}

// Can be called before OnStart, because the follower is created on demand and start-up then reuses
// it.
void CameraController::SetTarget(engine::Transform* target, bool instant) {
    EnsureTargetFollower().SetTarget(target, instant);
}

void CameraController::SetTarget(const std::vector<engine::Transform*>& targets,
                                 const std::vector<CameraGroupTargetParameters>* parameters,
                                 bool instant) {
    engine::TargetGroup& group = GetTargetGroup(targets, parameters);
    SetTarget(&group.transform(), instant);
}

// Refills one group instead of making a new one per call, so its transform stays the same while
// the group lives, and a follower already tracking it sees the new members. Parameters pair with
// targets by index, and surplus parameters are ignored.
engine::TargetGroup& CameraController::GetTargetGroup(
    const std::vector<engine::Transform*>& targets,
    const std::vector<CameraGroupTargetParameters>* parameters) {
    // Checked before the group is created or cleared, so a rejected call leaves the previous
    // members in place.
    if (parameters != nullptr && parameters->size() < targets.size()) {
        throw std::invalid_argument("Parameters array length less then elements count");
    }
    if (!_targetGroup) {
        engine::GameObject& object = world().CreateGameObject("TargetGroup", &transform());
        _targetGroup = &object.AddComponent<engine::TargetGroup>();
    }
    engine::TargetGroup& group = *_targetGroup;
    group.members.clear();
    for (size_t i = 0; i < targets.size(); ++i) {
        const CameraGroupTargetParameters p =
            parameters != nullptr ? (*parameters)[i] : CameraGroupTargetParameters{};
        engine::TargetGroupMember member;
        // A null entry still adds a member, with its weight and radius but no target assigned, so
        // member i continues to match targets[i].
        if (targets[i] != nullptr) {
            member.target = &targets[i]->gameObject();
        }
        member.weight = p.Weight;
        member.radius = p.Radius;
        group.members.push_back(member);
    }
    // Updates the group with its new members now, before SetTarget hands its transform to the
    // follower.
    group.DoUpdate();
    return group;
}

}  // namespace game
