#include "engine/vcam/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/vcam/ShakeFeedback.h"
#include "engine/vcam/VcamRegistry.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

namespace {

constexpr float kBlendEpsilon = 1e-5F;  // well under a tick of the world clock

}  // namespace

void CameraBrain::Describe(TypeBuilder& t) {
    t.Field("defaultBlendTime", &CameraBrain::defaultBlendTime)
        .Field("defaultBlendEase", &CameraBrain::defaultBlendEase)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

void CameraBrain::OnCreate() {
    _shown = WorldShowsPresentation(world());
}

void CameraBrain::OnLateUpdate() {
    // Nobody looks through a camera in a world that shows nothing: the rig rests and the
    // camera keeps its pose.
    if (!_shown) {
        return;
    }
    ManualUpdate(ignoreTimeScale ? time().unscaledDeltaTime : time().deltaTime);
}

void CameraBrain::ManualUpdate(float dt) {
    for (VirtualCamera* vcam : VcamRegistry::Of(world()).cameras) {
        vcam->UpdateState(dt);
    }
    VirtualCamera* live = PickLive();
    if (live == nullptr) {
        return;  // nothing to show: the camera keeps its last pose
    }
    if (live != _live.get()) {
        Activate(*live);
    }
    CameraPose pose = BlendedPose(dt);
    _output = pose;
    _hasOutput = true;
    AddShakes(pose);
    if (Camera* camera = GetComponent<Camera>()) {
        ApplyTo(*camera, pose);
    }
    if (_blending && _blendElapsed >= _blendDuration) {
        _blending = false;
        OnBlendFinished.Raise(live);
    }
    OnCameraUpdated.Raise();
}

VirtualCamera* CameraBrain::PickLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* vcam : VcamRegistry::Of(world()).cameras) {
        if (best == nullptr || vcam->priority >= best->priority) {
            best = vcam;
        }
    }
    return best;
}

void CameraBrain::Activate(VirtualCamera& incoming) {
    VirtualCamera* outgoing = _live.get();
    const float duration = incoming.overrideBlend ? incoming.blendTime : defaultBlendTime;
    if (_hasOutput && duration > 0.0F) {
        // Mid-blend, the view blends on from where it is now, not from either end.
        _from = (_blending || outgoing == nullptr) ? Ref<VirtualCamera>() : Ref(outgoing);
        _fromPose = _from ? _from->State() : _output;
        _blending = true;
        _blendElapsed = 0.0F;
        _blendStarting = true;
        _blendDuration = duration;
        _blendEase = incoming.overrideBlend ? incoming.blendEase : defaultBlendEase;
    } else {
        _blending = false;
    }
    _live = &incoming;
    OnCameraActivated.Raise(&incoming, outgoing);
}

CameraPose CameraBrain::BlendedPose(float dt) {
    const CameraPose& target = _live->State();
    if (!_blending) {
        return target;
    }
    // The outgoing camera keeps moving while it stays enabled; once switched off, it is
    // blended from where it stopped.
    if (VirtualCamera* from = _from.get(); from != nullptr && from->isActiveAndEnabled()) {
        _fromPose = from->State();
    }
    // The frame a blend starts shows the outgoing pose; from the next one on it moves.
    if (_blendStarting) {
        _blendStarting = false;
    } else {
        _blendElapsed += dt;
        // Frame deltas summed in floats fall short of a whole blend by rounding alone.
        if (_blendElapsed >= _blendDuration - kBlendEpsilon) {
            _blendElapsed = _blendDuration;
        }
    }
    const float t = _blendElapsed / _blendDuration;
    return BlendPoses(_fromPose, target, EaseValue(_blendEase, t));
}

void CameraBrain::AddShakes(CameraPose& pose) const {
    for (const ShakeFeedback* shake : VcamRegistry::Of(world()).shakes) {
        if (!shake->isPlaying()) {
            continue;
        }
        pose.position += pose.rotation * shake->PositionOffset();
        pose.rotation = glm::normalize(pose.rotation * EulerDegrees(shake->RotationOffset()));
    }
}

void CameraBrain::ApplyTo(Camera& camera, const CameraPose& pose) const {
    camera.transform().SetPosition(pose.position);
    camera.transform().SetRotation(pose.rotation);
    camera.fieldOfView = pose.fieldOfView;
    camera.orthographicSize = pose.orthographicSize;
}

}  // namespace engine
