/*
 * Steers a racer's rigid body from what surrounds it. In each late update while moving, ProbeAt
 * refreshes the ground and water flags, then ApplyVelocity hands them with the current action to
 * DecideVelocity and carries out the result: a velocity, perhaps a dive, perhaps a change to the
 * view. Two tweens also write to the body: the slow-down of StopMoving and the jump of StartDive.
 * OnCreate must run first, as it finds the body and the physics server; without either, the steps
 * that need it are skipped.
 */
#include "game/race/CharacterMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/tween/TweenServer.h"
#include "game/race/CharacterView.h"

namespace game {

namespace {

using engine::Vec3;

constexpr Vec3 kDown{0.0F, -1.0F, 0.0F};
// normalise(forward + down)
constexpr Vec3 kForwardDown{0.0F, -0.70710678F, 0.70710678F};
// Cast from one unit above the racer's position, so it reaches only 0.1 below it: ground further
// down counts as being in the air.
constexpr float kGroundRay = 1.1F;
// Measured along the diagonal: 3 * 0.707 is about 2.12 forward and 2.12 down. From one unit up,
// that ends about 1.12 below the racer's position.
constexpr float kGroundInFrontRay = 3.0F;
constexpr float kForwardRay = 2.0F;
constexpr float kWaterProbeRadius = 0.1F;
constexpr float kStopDuration = 1.0F;

}  // namespace

void CharacterMovement::Describe(engine::TypeBuilder& t) {
    t.Field("_speed", &CharacterMovement::_speed)
        .Field("_swimChangeSpeed", &CharacterMovement::_swimChangeSpeed)
        .Field("_stopSpeed", &CharacterMovement::_stopSpeed)
        .Field("_swimDepth", &CharacterMovement::_swimDepth)
        .Field("_moving", &CharacterMovement::_moving)
        .Field("_groundMask", &CharacterMovement::_groundMask)
        .Field("_waterMask", &CharacterMovement::_waterMask)
        .Field("_diveDepth", &CharacterMovement::_diveDepth)
        .Field("_diveDistance", &CharacterMovement::_diveDistance)
        .Field("_diveHeight", &CharacterMovement::_diveHeight)
        .Field("_diveDuration", &CharacterMovement::_diveDuration)
        .Field("_diveDelay", &CharacterMovement::_diveDelay)
        .Field("_diveEase", &CharacterMovement::_diveEase);
}

void CharacterMovement::OnCreate() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    _physics = world().GetServer<engine::PhysicsServer>();
}

void CharacterMovement::OnStart() {
    if (!_moving) {
        // _moving comes from the template, so a racer that starts at rest goes through the same
        // slow-down as one stopped later.
        StopMoving();
    }
}

void CharacterMovement::OnDestroy() {
    if (auto* tweens = world().GetServer<engine::TweenServer>()) {
        tweens->KillTweensOf(this);
    }
}

void CharacterMovement::StartMoving() {
    _moving = true;
    _stopTweener.Kill();
}

void CharacterMovement::StopMoving() {
    // Cleared before the early return: even with no tween server or body, OnLateUpdate stops
    // driving the racer.
    _moving = false;
    auto* tweens = world().GetServer<engine::TweenServer>();
    if (tweens == nullptr || !_rigidbody) {
        return;
    }
    // The callbacks hold their own reference to the body and check it on each call, since the body
    // may be destroyed during the slow-down.
    engine::Ref<engine::Rigidbody> body = _rigidbody;
    // A second stop replaces the first slow-down, so two tweens never write the velocity at once.
    _stopTweener.Kill();
    _stopTweener = tweens->To([body] { return body ? body->velocity() : Vec3{0.0F}; },
                              [body](const Vec3& v) {
                                  if (body) {
                                      body->SetVelocity(v);
                                  }
                              },
                              Vec3{0.0F}, kStopDuration);
    _stopTweener.SetLink(*this);
}

void CharacterMovement::SetAction(CharacterAction action) {
    // A repeated action raises no event. This includes setting Running on a new racer, which
    // already has it.
    if (action == _action) {
        return;
    }
    // Stored before the event, so a listener that asks action() gets the new one.
    _action = action;
    OnChangeAction.Raise(action);
}

void CharacterMovement::SetView(CharacterView* view) {
    _view = view;
}

void CharacterMovement::SetViewDisabled(bool state) {
    if (_view) {
        _view->SetDisabled(state);
    }
}

float CharacterMovement::Speed() const {
    return _rigidbody ? _rigidbody->velocity().z : 0.0F;
}

bool CharacterMovement::divingIsPlaying() const {
    return _divingTweener.IsActive() && _divingTweener.IsPlaying();
}

void CharacterMovement::OnLateUpdate() {
    if (!_moving) {
        return;
    }
    if (_physics != nullptr) {
        // Only the probe needs the physics server; without it the velocity rule still runs, on the
        // last flags.
        ProbeAt(transform().position(), true);
    }
    ApplyVelocity(time().deltaTime);
}

void CharacterMovement::Probe() {
    if (_physics == nullptr) {
        return;
    }
    // A direct call queries afresh even when the key is unchanged, unlike the late update.
    ProbeAt(transform().position(), false);
}

// Gathers everything the queries' answers depend on. A new input to Query must be added here too,
// or ProbeAt would keep stale answers after it changes.
TerrainQueryKey CharacterMovement::QueryKeyAt(const Vec3& p) const {
    return {p, _physics != nullptr ? _physics->stateVersion() : 0, world().layerChanges(),
            _groundMask.value, _waterMask.value};
}

void CharacterMovement::Query(const Vec3& p) {
    constexpr auto kSolidOnly = engine::QueryTriggerInteraction::Ignore;
    const Vec3 u = p + engine::kUp;
    // The four rays start within a step of each other: one search of the ground serves them.
    const std::array<engine::Ray, 4> rays{{{u, kDown, kGroundRay},
                                           {u, kForwardDown, kGroundInFrontRay},
                                           {u, engine::kForward, kForwardRay},
                                           {p, engine::kForward, kForwardRay}}};
    std::array<bool, 4> hits{};
    _physics->RaycastEach(rays, _groundMask, hits, kSolidOnly);
    _probe.isOnGround = hits[0];
    _probe.isGroundInFront = hits[1];
    // A hit means something is in the way, hence the negation. Running is tested one unit up, so
    // lower obstacles do not block it; flying is tested at the racer's own position.
    _probe.isCanRunForward = !hits[2];
    _probe.isCanFlyForward = !hits[3];

    // Water volumes are triggers, so this query sees triggers whatever the server's default.
    _waterFound =
        _physics->OverlapSphereNonAlloc(p, kWaterProbeRadius, _waterCheckResults.data(),
                                        static_cast<int>(_waterCheckResults.size()), _waterMask,
                                        engine::QueryTriggerInteraction::Collide);
}

void CharacterMovement::ProbeAt(const Vec3& p, bool reuse) {
    const TerrainQueryKey key = QueryKeyAt(p);
    if (!reuse || !_queriedOnce || key != _queried) {
        Query(p);
        _queried = key;
        _queriedOnce = true;
    }
    const int found = _waterFound;
    // Replaced only when water is found: on leaving, the last volume is still needed to work out
    // where the surface was crossed.
    if (found > 0) {
        _waterCollider = _waterCheckResults[0];
    }
    const bool inWater = found > 0;
    engine::Collider* water = _waterCollider.get();
    if (inWater != _probe.isInWater) {
        // Set before the event, so listeners that call IsInWater see the new state, and the next
        // probe does not raise the same change again.
        _probe.isInWater = inWater;
        if (water != nullptr) {
            // On entering, the point is sought one step ahead of the racer, in its direction of
            // travel; on leaving, at the racer itself.
            const Vec3 reference = inWater ? p + transform().forward() : p;
            const Vec3 q = water->ClosestPoint(reference);
            // The closest point may lie below the surface, so its height is replaced by the top of
            // the volume.
            OnWaterToggle.Raise(inWater, Vec3{q.x, water->bounds().max().y, q.z});
        } else {
            // The volume we were in has been destroyed: still one toggle per change.
            OnWaterToggle.Raise(inWater, p);
        }
    }
    if (_probe.isInWater && water != nullptr) {
        const float top = water->bounds().max().y;
        // The vertical part is the distance to the swimming depth, so it shrinks to 0 as the racer
        // gets there. With the surface at 0 and a depth of 1, a racer at -3 gets 2 (up), and one
        // at -0.5 gets -0.5 (down).
        _swimVectorForward = Vec3{0.0F, top - _swimDepth - p.y, 1.0F};
    }
}

void CharacterMovement::ApplyVelocity(float dt) {
    if (!_rigidbody) {
        return;
    }
    const MovementTuning tuning{_speed, _swimChangeSpeed, _stopSpeed};
    // divingIsPlaying is read before StartDive below, so a dive begun in this call affects the
    // rule from the next call on.
    const MovementDecision decision =
        DecideVelocity(_action, _probe, divingIsPlaying(), _rigidbody->velocity(),
                       _swimVectorForward, _flyVectorForward, tuning, dt);
    if (decision.startDive) {
        StartDive();
    }
    _rigidbody->SetVelocity(decision.velocity);
    // The decision is optional: when it is absent, the view keeps its present state.
    if (decision.disabled) {
        SetViewDisabled(*decision.disabled);
    }
}

void CharacterMovement::StartDive() {
    auto* tweens = world().GetServer<engine::TweenServer>();
    if (tweens == nullptr || !_rigidbody) {
        return;
    }
    const Vec3 p = transform().position();
    // With the default settings, a racer at the origin facing +z lands at (0, -1.5, 3).
    const Vec3 target = p + kDown * _diveDepth + transform().forward() * _diveDistance;
    // The tween is linked to this component, so it never outlives what it captures; a
    // capture of one pointer also fits inside the callbacks, which then allocate nothing.
    _divingTweener =
        tweens->Jump([this] { return _rigidbody ? _rigidbody->position() : Vec3{0.0F}; },
                     [this](const Vec3& at) {
                         if (_rigidbody) {
                             _rigidbody->SetPosition(at);
                         }
                     },
                     target, _diveHeight, 1, _diveDuration);
    _divingTweener.SetEase(_diveEase)
        .SetDelay(_diveDelay)
        .SetUpdate(engine::UpdateType::Late)
        .SetLink(*this);
}

}  // namespace game
