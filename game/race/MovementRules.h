#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "game/race/CharacterAction.h"

namespace game {

// What the movement's probe found around a racer this frame.
struct MovementProbe {
    bool isOnGround = false;       // ground right under the racer
    bool isGroundInFront = false;  // ground ahead and below
    bool isCanRunForward = false;  // nothing in the way at step height
    bool isCanFlyForward = false;  // nothing in the way at body height
    bool isInWater = false;
};

// The movement's tuning that the velocity rule reads.
struct MovementTuning {
    float speed = 0.0F;
    float swimChangeSpeed = 0.0F;
    float stopSpeed = 0.0F;
};

// What the velocity rule decided for one frame.
struct MovementDecision {
    engine::Vec3 velocity{0.0F};
    std::optional<bool> disabled;  // none: leave the view's flag as it is
    bool startDive = false;        // the swimmer stands at the shore: dive in
};

// Moves current towards target by at most maxDelta, never past it.
engine::Vec3 MoveTowards(const engine::Vec3& current, const engine::Vec3& target, float maxDelta);

// The velocity rule: the racer's new velocity from its action and what the probe found.
// velocity is the rigid body's current one, swimVector and flyVector the directions of
// swimming and gliding (unscaled), divePlaying whether the dive to the water still runs.
// An action outside the enum throws std::out_of_range.
MovementDecision DecideVelocity(CharacterAction action, const MovementProbe& probe,
                                bool divePlaying, const engine::Vec3& velocity,
                                const engine::Vec3& swimVector, const engine::Vec3& flyVector,
                                const MovementTuning& tuning, float dt);

}  // namespace game
