#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// The smoothed proxy every rig camera follows and looks at: at each physics step it moves
// towards its target by at most 30 units per second and turns a fixed share of the way to
// the rotation that looks along the target's forward, so a jerky target reads as a steady
// camera.
class CameraTargetFollower : public engine::Component {
public:
    static constexpr float kSpeed = 30.0F;

    // A new scene object "TargetFollow" holding a follower, kept across scene unloading.
    static CameraTargetFollower& CreateTarget();

    // With instantTransition the follower jumps onto the target at once; either way it
    // follows from now on. None stops nothing but leaves it where it is.
    void SetTarget(engine::Transform* target, bool instantTransition);
    // None when there is none or it has been destroyed.
    engine::Transform* GetTarget() const;
    bool isFollow() const { return _isFollow; }

    void OnCreate() override;
    void OnFixedUpdate() override;

private:
    engine::Ref<engine::GameObject> _targetTransform;
    bool _isFollow = false;
    bool _shown = false;  // whether the world showed its presentation when this was made
};

}  // namespace game
