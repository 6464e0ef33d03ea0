#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/CameraPose.h"

namespace engine {

class TypeBuilder;

// A camera that does not draw: a pose and a lens that a CameraBrain copies onto the real
// camera while this one is live (the enabled one with the highest priority). It stands at its
// follow target plus followOffset (world axes) and turns to face its look-at target, each
// lagging by its damping; without a follow target it stays where its transform is, and
// without a look-at target it keeps its transform's rotation. The brain updates it at
// LateUpdate, after everything has moved, and the camera's own transform follows its pose.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<GameObject> follow;
    Ref<GameObject> lookAt;
    Vec3 followOffset{0.0F};
    // Time constants of the follow and aim lags, in seconds; 0 is rigid.
    float followDamping = 0.0F;
    float lookAtDamping = 0.0F;
    float fieldOfView = 60.0F;  // vertical, in degrees
    float orthographicSize = 5.0F;
    // A blend into this camera of its own; otherwise the brain's default blend.
    bool overrideBlend = false;
    float blendTime = 1.0F;
    Ease blendEase = Ease::InOutSine;

    static void Describe(TypeBuilder& t);

    void SetFollow(Transform* target);
    void SetLookAt(Transform* target);

    // The pose of the last update.
    const CameraPose& State() const { return _state; }
    // Moves the camera on by dt seconds. The first update after enabling (or after
    // SnapToTargets) lands on the targets at once instead of lagging in from a stale pose.
    void UpdateState(float dt);
    void SnapToTargets() { _hasState = false; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    CameraPose _state;
    bool _hasState = false;
};

}  // namespace engine
