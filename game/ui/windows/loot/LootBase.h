#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/ui/windows/loot/LootJumpType.h"

namespace engine {
class Camera;
class Collider;
class GameObject;
class Transform;
class TypeBuilder;
}  // namespace engine

namespace game {

// A pick-up that pops into the scene, spins, waits and then flies to a target: a point in the
// world (a racer) or a place on the screen (the coin counter). When it arrives it is taken.
// Everything it does is visual; what taking it is worth is up to whoever listens to OnTaken.
class LootBase : public engine::Component {
public:
    enum class MoveTargetType : int32_t { World = 0, UI = 1 };

    engine::Event<> OnTaken;
    engine::Event<> OnMoveStarted;
    engine::Event<> OnPlayerTouched;
    engine::Event<> OnDropFinished;

    bool DropOnStart = true;   // run the appearance when the component starts
    bool MoveToPicker = true;  // a touch sends the flight to the toucher

    static void Describe(engine::TypeBuilder& t);

    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The appearance, then (with AutoMove) a random wait and the flight. Throws
    // std::out_of_range for a JumpType outside the enumeration.
    void Drop();
    // Starts the flight now; nothing without a target.
    void MoveToTarget();
    // A two-stage hop by translation; nothing once touched.
    void JumpTowards(const engine::Vec3& translation);
    // A uniformly random point of the horizontal unit disc, as (x, 0, z).
    virtual engine::Vec3 GetJumpDirection();
    // Where a ray straight down from just above targetPos meets the "Ground" layer; targetPos
    // itself when nothing is below.
    engine::Vec3 GetGroundPosition(const engine::Vec3& targetPos) const;

    engine::Transform* Target() const;
    void SetTarget(engine::Transform* target);
    const engine::Vec3& TargetOffset() const { return _targetOffset; }
    void SetTargetOffset(const engine::Vec3& v) { _targetOffset = v; }
    MoveTargetType TargetType() const { return _targetType; }
    void SetTargetType(MoveTargetType type) { _targetType = type; }
    LootJumpType JumpType() const { return _jumpType; }
    void SetJumpType(LootJumpType type) { _jumpType = type; }
    const engine::Vec3& RotationAxis() const { return _rotationAxis; }
    void SetRotationAxis(const engine::Vec3& axis) { _rotationAxis = axis; }
    float RotationSpeed() const { return _rotationSpeed; }
    void SetRotationSpeed(float degreesPerSecond) { _rotationSpeed = degreesPerSecond; }
    bool AutoMove() const { return _autoMove; }
    void SetAutoMove(bool autoMove) { _autoMove = autoMove; }
    float DropDelay() const { return _dropDelay; }
    void SetDropDelay(float seconds) { _dropDelay = seconds; }
    bool IsTouched() const { return _isTouched; }
    void SetIsTouched(bool touched) { _isTouched = touched; }
    bool DestroyOnTake() const { return _destroyOnTake; }
    void SetDestroyOnTake(bool destroy) { _destroyOnTake = destroy; }
    const engine::Vec3& MoveOffset() const { return _moveOffset; }
    void SetMoveOffset(const engine::Vec3& v) { _moveOffset = v; }
    const engine::Vec2& JumpPowerRange() const { return _jumpPower; }
    bool OnGround() const { return _jumpType == LootJumpType::JumpOnGround; }

    engine::Transform* View() const;
    const engine::Sequence& DropSequence() const { return _dropSequence; }
    const engine::Sequence& MoveSequence() const { return _moveSequence; }
    const engine::Tween& RotateTween() const { return _rotateTween; }

protected:
    // The spin and, with DropOnStart, the appearance; what OnStart runs for a plain pick-up.
    void BaseStart();
    // The arrival: stops the spin, goes away (DestroyOnTake), shows the effect, raises OnTaken.
    virtual void OnTake();

private:
    engine::Sequence GetHalfJumpTowards(const engine::Vec3& translation);
    engine::Sequence GetSingleJumpTowards(const engine::Vec3& translation);
    engine::Sequence GetJumpTowards(const engine::Vec3& translation);
    engine::Vec3 AppearanceTranslation(bool withHeight);
    void AlignView();
    void StartSpin();
    void SetupMoveTween();
    void OnMoveStart();
    void WorldMoveStep(float t);
    void ScreenMoveStep(float t);
    // The viewport point of the target: a screen element through its canvas, anything else
    // through the camera.
    engine::Vec3 TargetViewportPoint(const engine::Camera& camera) const;
    engine::Vec3 TargetAimPoint() const;
    void PickUp(engine::Collider& other);
    float RandomIn(const engine::Vec2& range);

    engine::Ref<engine::GameObject> _target;
    engine::Vec3 _targetOffset{0.0F};
    MoveTargetType _targetType = MoveTargetType::World;
    LootJumpType _jumpType = LootJumpType::None;
    engine::Vec3 _rotationAxis{0.0F, 1.0F, 0.0F};
    float _rotationSpeed = 180.0F;
    bool _autoMove = true;
    float _dropDelay = 0.0F;
    bool _isTouched = false;
    bool _destroyOnTake = true;
    engine::Vec3 _moveOffset{0.0F};
    engine::Ref<engine::GameObject> _view;
    float _jumpDuration = 1.0F;
    float _halfJumpDuration = 0.5F;
    engine::Vec2 _jumpRadius{0.9F, 1.5F};
    engine::Vec2 _jumpEndHeight{0.9F, 1.5F};
    engine::Vec2 _jumpPower{1.2F, 1.4F};
    float _waitDuration = 1.0F;
    float _moveDuration = 1.0F;
    engine::Ease _worldMoveEase = engine::Ease::Linear;
    engine::Ease _uiMoveEase = engine::Ease::InQuad;
    engine::TemplateRef _destroyFx;
    engine::Vec3 _startPos{0.0F};
    engine::Sequence _dropSequence;
    engine::Sequence _moveSequence;
    engine::Tween _rotateTween;
    // Where the flight was last headed, kept for a target that goes away in mid-flight.
    mutable engine::Vec3 _lastAim{0.0F};
    mutable bool _hasAim = false;
    mutable engine::Vec3 _lastViewport{0.0F};
    mutable bool _hasViewport = false;
    std::optional<engine::Vec3> _startSeen;  // the start in the main camera's frame
};

}  // namespace game
