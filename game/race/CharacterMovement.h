#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/race/CharacterAction.h"
#include "game/race/MovementRules.h"

namespace engine {
class Collider;
class PhysicsServer;
class Rigidbody;
class TypeBuilder;
}  // namespace engine

namespace game {

class CharacterView;

// Moves a racer by its action. After every frame's updates, while moving, it probes the ground
// and water around the racer (four rays and one small overlap, allocating nothing) and sets
// the rigid body's velocity by the action's rule. A swimmer at the shore dives in. A frame
// with no physics step since the last probe, the racer where it was, asks the physics nothing
// new: the last answers stand.
// What a racer's terrain queries answer from: while it stays the same, so do their answers
// (a frame without a physics step, the racer where it was).
struct TerrainQueryKey {
    engine::Vec3 position{0.0F};
    uint64_t physicsVersion = 0;
    uint64_t layerChanges = 0;
    uint32_t groundMask = 0;
    uint32_t waterMask = 0;
    bool operator==(const TerrainQueryKey&) const = default;
};

class CharacterMovement : public engine::Component {
public:
    // Entering (true) or leaving water, with the point of the water's surface it crossed.
    engine::Event<bool, engine::Vec3> OnWaterToggle;
    engine::Event<CharacterAction> OnChangeAction;

    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    // Also ends the slow-down of an earlier stop, which would hold the racer back.
    void StartMoving();
    // Stops following the action and slows the body to rest over one second.
    void StopMoving();
    void SetAction(CharacterAction action);
    void SetView(CharacterView* view);
    void SetViewDisabled(bool state);

    // The probe, then the velocity rule: what OnLateUpdate runs while moving.
    void Probe();
    void ApplyVelocity(float dt);

    bool Moving() const { return _moving; }
    float Speed() const;  // the velocity along the track
    bool IsOnGround() const { return _probe.isOnGround; }
    bool IsInWater() const { return _probe.isInWater; }
    bool divingIsPlaying() const;
    CharacterAction action() const { return _action; }
    const MovementProbe& probe() const { return _probe; }
    const engine::Vec3& swimVectorForward() const { return _swimVectorForward; }
    float speedSetting() const { return _speed; }
    float stopSpeed() const { return _stopSpeed; }
    engine::LayerMask groundMask() const { return _groundMask; }
    engine::LayerMask waterMask() const { return _waterMask; }
    engine::Rigidbody* rigidbody() const { return _rigidbody.get(); }
    // The key of a query of the ground and water under this racer's masks from p.
    TerrainQueryKey QueryKeyAt(const engine::Vec3& p) const;

private:
    // reuse: keep the queries' last answers when nothing they read has changed.
    void ProbeAt(const engine::Vec3& p, bool reuse);
    void Query(const engine::Vec3& p);
    void StartDive();

    float _speed = 10.0F;
    float _swimChangeSpeed = 20.0F;
    float _stopSpeed = 10.0F;
    float _swimDepth = 1.0F;
    bool _moving = false;
    engine::LayerMask _groundMask;
    engine::LayerMask _waterMask;
    float _diveDepth = 1.5F;
    float _diveDistance = 3.0F;
    float _diveHeight = 1.0F;
    float _diveDuration = 0.5F;
    float _diveDelay = 0.0F;
    engine::Ease _diveEase = engine::Ease::Linear;
    CharacterAction _action = CharacterAction::Running;

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::PhysicsServer* _physics = nullptr;
    MovementProbe _probe;
    engine::Vec3 _flyVectorForward{0.0F, -0.2F, 1.0F};
    engine::Vec3 _swimVectorForward{0.0F, 0.0F, 1.0F};
    // One slot on purpose: a second water volume overlapping the first is not needed.
    std::array<engine::Collider*, 1> _waterCheckResults{};
    int _waterFound = 0;
    TerrainQueryKey _queried;
    bool _queriedOnce = false;
    engine::Ref<engine::Collider> _waterCollider;  // the buffer's entry, watched for destruction
    engine::Tween _divingTweener;
    engine::Tween _stopTweener;
    engine::Ref<CharacterView> _view;
};

}  // namespace game
