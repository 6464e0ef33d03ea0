/*
 * Works out a racer's velocity for one frame from its action, what the probe found and its current
 * velocity. DecideVelocity hands each action to its own rule, which sets a velocity outright,
 * approaches one through MoveTowards or keeps the current one. No state is kept between calls; the
 * view's flag and the wish to dive go back to the caller in the decision.
 */
#include "game/race/MovementRules.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {

using engine::Vec3;

constexpr Vec3 kStill{0.0F};

MovementDecision Set(const Vec3& velocity, std::optional<bool> disabled) {
    return MovementDecision{velocity, disabled, false};
}

MovementDecision Run(const MovementProbe& p, const Vec3& v, const MovementTuning& t, float dt) {
    const float s = t.speed;
    if (p.isGroundInFront && p.isCanRunForward) {
        // Off the ground the runner follows the slope down: forward plus down, not normalised.
        const Vec3 target = p.isOnGround ? Vec3{0.0F, 0.0F, s} : Vec3{0.0F, -s, s};
        // The step is dt times the speed itself, so a runner on flat ground needs about one second
        // from standstill to full speed, whatever that speed is.
        return Set(MoveTowards(v, target, dt * s), false);
    }
    if (p.isOnGround || p.isInWater) {
        // At a cliff the runner just waits; in water it is stuck until it swims.
        return Set(kStill, p.isInWater);
    }
    // With neither ground nor water the fall is at full speed from the first frame, with no
    // build-up.
    return Set(Vec3{0.0F, -s, 0.0F}, true);
}

MovementDecision Swim(const MovementProbe& p, bool divePlaying, const Vec3& v,
                      const Vec3& swimVector, const MovementTuning& t, float dt) {
    // While the dive plays, the velocity and the view's flag both stay as they are, whatever the
    // probe found.
    if (divePlaying) {
        return MovementDecision{v, std::nullopt, false};
    }
    if (p.isInWater) {
        return Set(MoveTowards(v, swimVector * t.speed, dt * t.swimChangeSpeed), false);
    }
    if (!p.isOnGround) {
        return Set(Vec3{0.0F, -t.speed, 0.0F}, true);
    }
    // On land with more ground ahead the swimmer brakes to a stop. Only with no ground in front
    // does it get past this test and ask for the dive, keeping its velocity.
    if (p.isGroundInFront) {
        return Set(MoveTowards(v, kStill, dt * t.stopSpeed), true);
    }
    return MovementDecision{v, false, true};
}

MovementDecision Fly(const MovementProbe& p, const Vec3& v, const Vec3& flyVector,
                     const MovementTuning& t, float dt) {
    // Tested first, so an obstacle stops the flyer at once even in the air, while touching ground
    // or water only brakes it step by step.
    if (!p.isCanFlyForward) {
        return Set(kStill, true);
    }
    if (!p.isOnGround && !p.isInWater) {
        return Set(flyVector * t.speed, false);
    }
    return Set(MoveTowards(v, kStill, dt * t.stopSpeed), true);
}

}  // namespace

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    // From 0 towards 10 with a maxDelta of 3 the result is 3; from 8 the distance is 2, so it is
    // exactly 10. The test for 0 keeps the division below from dividing by zero if maxDelta is
    // negative.
    if (distance <= maxDelta || distance == 0.0F) {
        return target;
    }
    return current + delta / distance * maxDelta;
}

MovementDecision DecideVelocity(CharacterAction action, const MovementProbe& probe,
                                bool divePlaying, const Vec3& velocity, const Vec3& swimVector,
                                const Vec3& flyVector, const MovementTuning& tuning, float dt) {
    switch (action) {
        case CharacterAction::Running:
            return Run(probe, velocity, tuning, dt);
        case CharacterAction::Swimming:
            return Swim(probe, divePlaying, velocity, swimVector, tuning, dt);
        case CharacterAction::Flying:
            return Fly(probe, velocity, flyVector, tuning, dt);
    }
    // Reached only by a value outside the enum, since every case above returns.
    throw std::out_of_range("action: " + std::to_string(static_cast<int>(action)) +
                            " is not a racer action");
}

}  // namespace game
