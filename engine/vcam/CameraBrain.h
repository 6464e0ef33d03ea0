#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/CameraPose.h"

namespace engine {

class Camera;
class TypeBuilder;
class VirtualCamera;

// Sits beside a real Camera and drives it from the live virtual camera: the enabled one with
// the highest priority (of equals, the one enabled last). When another one goes live the brain
// blends from the outgoing pose to the incoming one over the blend time, eased; the first
// camera it ever sees, and a blend time of 0, cut at once. Playing shakes are added on top.
// Everything happens at LateUpdate, after the targets have moved, and only in a world that shows
// its presentation: a headless world has no one to look through the camera.
class CameraBrain : public Component {
public:
    float defaultBlendTime = 1.0F;
    Ease defaultBlendEase = Ease::InOutSine;
    // Blends and virtual cameras move on real time, so a slowed game still blends in time.
    bool ignoreTimeScale = false;

    // (incoming, outgoing): outgoing is none for the first camera.
    Event<VirtualCamera*, VirtualCamera*> OnCameraActivated;
    // The camera the finished blend went to.
    Event<VirtualCamera*> OnBlendFinished;
    // After the camera has been given this frame's pose.
    Event<> OnCameraUpdated;

    static void Describe(TypeBuilder& t);

    VirtualCamera* ActiveVirtualCamera() const { return _live.get(); }
    bool IsBlending() const { return _blending; }
    // The whole length of the running blend; 0 when none runs.
    float ActiveBlendDuration() const { return _blending ? _blendDuration : 0.0F; }
    // The pose given to the camera last.
    const CameraPose& Output() const { return _output; }

    // One update of dt seconds: what OnLateUpdate does with the frame's delta, in a world that
    // shows its presentation (engine/render/Presentation.h).
    void ManualUpdate(float dt);
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    VirtualCamera* PickLive() const;
    void Activate(VirtualCamera& incoming);
    CameraPose BlendedPose(float dt);
    void AddShakes(CameraPose& pose) const;
    void ApplyTo(Camera& camera, const CameraPose& pose) const;

    Ref<VirtualCamera> _live;
    Ref<VirtualCamera> _from;  // none: _fromPose is a frozen snapshot
    CameraPose _fromPose;
    CameraPose _output;
    bool _shown = false;  // whether the world showed its presentation when the brain was made
    bool _hasOutput = false;
    bool _blending = false;
    bool _blendStarting = false;
    float _blendElapsed = 0.0F;
    float _blendDuration = 0.0F;
    Ease _blendEase = Ease::Linear;
};

}  // namespace engine
