/*
 * Moves a piece of loot by tweens: an endless spin of its view, a drop sequence of delay and hop,
 * and a move sequence that flies to the target and ends in OnTake(). With _autoMove the flight is
 * appended to the drop; otherwise a player's touch starts it through PickUp() and MoveToTarget().
 * The flight's tween only runs a share from 0 to 1, and each step works out the position anew, in
 * the world or through the camera's viewport, so a moving target is followed.
 */
#include "game/ui/windows/loot/LootBase.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

constexpr float kSpinDegrees = 359.9F;
// The two shares add up to 1, so the two hops together take exactly _jumpDuration.
constexpr float kFirstHop = 0.67F;
constexpr float kSecondHop = 0.33F;
constexpr float kFxLift = 0.3F;

// The share is not clamped, so an ease that overshoots 1 carries the loot past its end point and
// back.
engine::Vec3 Lerp(const engine::Vec3& a, const engine::Vec3& b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void LootBase::Describe(engine::TypeBuilder& t) {
    t.Field("Target", &LootBase::_target)
        .Field("TargetOffset", &LootBase::_targetOffset)
        .Field("TargetType", &LootBase::_targetType)
        .Field("JumpType", &LootBase::_jumpType)
        .Field("RotationAxis", &LootBase::_rotationAxis)
        .Field("RotationSpeed", &LootBase::_rotationSpeed)
        .Field("AutoMove", &LootBase::_autoMove)
        .Field("DropDelay", &LootBase::_dropDelay)
        .Field("DropOnStart", &LootBase::DropOnStart)
        .Field("MoveToPicker", &LootBase::MoveToPicker)
        .Field("DestroyOnTake", &LootBase::_destroyOnTake)
        .Field("MoveOffset", &LootBase::_moveOffset)
        .Field("_view", &LootBase::_view)
        .Field("_jumpDuration", &LootBase::_jumpDuration)
        .Field("_halfJumpDuration", &LootBase::_halfJumpDuration)
        .Field("_jumpRadius", &LootBase::_jumpRadius)
        .Field("_jumpEndHeight", &LootBase::_jumpEndHeight)
        .Field("_jumpPower", &LootBase::_jumpPower)
        .Field("_waitDuration", &LootBase::_waitDuration)
        .Field("_moveDuration", &LootBase::_moveDuration)
        .Field("_worldMoveEase", &LootBase::_worldMoveEase)
        .Field("_uiMoveEase", &LootBase::_uiMoveEase)
        .Field("_destroyFx", &LootBase::_destroyFx);
}

// Resolved through the reference on each call, so it turns null once the target object is gone.
engine::Transform* LootBase::Target() const {
    engine::GameObject* target = _target.get();
    return target != nullptr ? &target->transform() : nullptr;
}

void LootBase::SetTarget(engine::Transform* target) {
    _target = target != nullptr ? &target->gameObject() : nullptr;
}

engine::Transform* LootBase::View() const {
    engine::GameObject* view = _view.get();
    return view != nullptr ? &view->transform() : nullptr;
}

float LootBase::RandomIn(const engine::Vec2& range) {
    return world().random().Range(range.x, range.y);
}

void LootBase::OnStart() {
    BaseStart();
}

void LootBase::BaseStart() {
    // A random first angle keeps neighbouring loot from turning in step. _rotationAxis must not be
    // zero, since a zero vector cannot be normalised.
    const int angle = world().random().Range(0, 360);
    transform().SetLocalRotation(
        glm::angleAxis(glm::radians(static_cast<float>(angle)), glm::normalize(_rotationAxis)));
    StartSpin();
    if (DropOnStart) {
        Drop();
    }
}

void LootBase::StartSpin() {
    engine::Transform* view = View();
    if (view == nullptr || _rotationSpeed <= 0.0F) {
        return;
    }
    // Short of a whole turn, so that the added rotation is not the null rotation; the Euler
    // angles of a turn about the axis are the axis scaled by the angle for the axes a template
    // names (x, y or z).
    const engine::Vec3 angles = glm::normalize(_rotationAxis) * kSpinDegrees;
    // The kill callback holds a reference of its own instead of the view pointer, because the view
    // may already be gone when the spin is killed.
    engine::Ref<engine::GameObject> viewObject = _view;
    // The speed is in degrees per second: 90 gives 360 / 90 = 4 seconds a turn.
    _rotateTween = engine::tweens::Rotate(*view, angles, 360.0F / _rotationSpeed,
                                          engine::RotateMode::WorldAxisAdd)
                       .SetEase(engine::Ease::Linear)
                       .SetLoops(-1, engine::LoopType::Restart)
                       .OnKill([viewObject] {
                           if (engine::GameObject* v = viewObject.get()) {
                               // Ending the spin puts the view back to its unrotated pose.
                               v->transform().SetLocalRotation(engine::Quat(1.0F, 0, 0, 0));
                           }
                       });
}

// Builds and plays the drop: delay, hop, OnDropFinished, then with _autoMove a wait and the
// flight. The random hop values are drawn here, when the sequence is built, not after the delay.
void LootBase::Drop() {
    // Checked before anything is touched, so a bad value leaves a running drop as it was.
    if (_jumpType < LootJumpType::None || _jumpType > LootJumpType::JumpSingle) {
        throw std::out_of_range("JumpType");
    }
    _startPos = transform().position();
    auto& tweens = engine::TweenServer::Of(world());
    // A second call replaces the earlier drop; two at once would both write the position.
    _dropSequence.Kill();
    _dropSequence = tweens.CreateSequence();
    _dropSequence.SetLink(gameObject());
    _dropSequence.AppendInterval(_dropDelay);
    switch (_jumpType) {
        case LootJumpType::None:
            break;
        case LootJumpType::HalfJump:
            _dropSequence.Append(GetHalfJumpTowards(AppearanceTranslation(true)));
            break;
        case LootJumpType::Jump:
        case LootJumpType::JumpOnGround:
            AlignView();
            // On the ground no random height is added, because GetJumpTowards() takes the landing
            // heights from the ground itself.
            _dropSequence.Append(GetJumpTowards(AppearanceTranslation(!OnGround())));
            break;
        case LootJumpType::JumpSingle:
            _dropSequence.Append(GetSingleJumpTowards(AppearanceTranslation(true)));
            break;
    }
    // Raised after the hop and before the wait, so listeners hear of the landing while the loot
    // still lies there.
    _dropSequence.AppendCallback([this] { OnDropFinished.Raise(); });
    if (_autoMove) {
        SetupMoveTween();
        // Spreads the departures: a _waitDuration of 2 waits between 1 and 3 seconds.
        _dropSequence.AppendInterval(
            world().random().Range(0.5F * _waitDuration, 1.5F * _waitDuration));
        _dropSequence.Append(_moveSequence);
    }
    _dropSequence.Play();
}

// The sideways distance is the product of two random values: a direction of length 0.5 and a
// radius of 2 move the loot 1 unit.
engine::Vec3 LootBase::AppearanceTranslation(bool withHeight) {
    engine::Vec3 translation = GetJumpDirection() * RandomIn(_jumpRadius);
    if (withHeight) {
        translation += engine::kUp * RandomIn(_jumpEndHeight);
    }
    return translation;
}

// Returns a flat vector inside the unit disc, not one of length 1. A random value of 0.25 gives a
// radius of 0.5, so a quarter of the draws fall within half the radius, which is a quarter of the
// area.
engine::Vec3 LootBase::GetJumpDirection() {
    // The square root spreads the radius so that every part of the disc is as likely.
    const float radius = std::sqrt(world().random().Value());
    const float angle = world().random().Value() * 2.0F * std::numbers::pi_v<float>;
    return {radius * std::cos(angle), 0.0F, radius * std::sin(angle)};
}

// Rises and drifts without coming down again: it ends at the start plus power upwards plus the
// translation. Halfway through, the OutQuad rise has reached 0.75 of the power while the drift is
// at 0.5.
engine::Sequence LootBase::GetHalfJumpTowards(const engine::Vec3& translation) {
    auto& tweens = engine::TweenServer::Of(world());
    const float power = RandomIn(_jumpPower);
    // The rise and the drift are two easings of one move, so that neither overwrites the
    // other's share of the position.
    auto from = std::make_shared<engine::Vec3>(0.0F);
    engine::Sequence jump = tweens.CreateSequence();
    // The start is read when the hop begins, after the drop delay. It is shared between the two
    // callbacks because both outlive this call.
    jump.AppendCallback([this, from] { *from = transform().localPosition(); });
    jump.Append(tweens
                    .FromTo(
                        [this, from, power, translation](const float& t) {
                            const float rise = engine::EaseValue(engine::Ease::OutQuad, t);
                            transform().SetLocalPosition(*from + engine::kUp * (power * rise) +
                                                         translation * t);
                        },
                        0.0F, 1.0F, _halfJumpDuration)
                    .SetEase(engine::Ease::Linear));
    return jump;
}

// A single arc in world space. Its end point is fixed from the position at the time of the call,
// before the drop delay has run.
engine::Sequence LootBase::GetSingleJumpTowards(const engine::Vec3& translation) {
    auto& tweens = engine::TweenServer::Of(world());
    const float power = RandomIn(_jumpPower);
    engine::Sequence jump = tweens.CreateSequence();
    jump.Append(engine::tweens::Jump(transform(), transform().position() + translation, power, 1,
                                     _jumpDuration)
                    .SetEase(engine::Ease::Linear));
    return jump;
}

void LootBase::JumpTowards(const engine::Vec3& translation) {
    // Once touched, the loot belongs to the flight to its target, and a new jump would compete for
    // the position.
    if (_isTouched) {
        return;
    }
    GetJumpTowards(translation).Play();
}

// Two hops, the second smaller. With a translation of 3 units, a power of 1 and a duration of 1 s,
// the first covers 2.01 units, 0.67 high in 0.67 s, and the second the other 0.99 units, 0.33 high
// in 0.33 s.
engine::Sequence LootBase::GetJumpTowards(const engine::Vec3& translation) {
    auto& tweens = engine::TweenServer::Of(world());
    const engine::Vec3 from = transform().position();
    engine::Vec3 first = from + translation * kFirstHop;
    // Measured from the start, not from the first landing, so the hops together cover the
    // translation once.
    engine::Vec3 second = from + translation;
    if (OnGround()) {
        first = GetGroundPosition(first);
        second = GetGroundPosition(second);
    }
    const float power = RandomIn(_jumpPower);
    engine::Sequence jump = tweens.CreateSequence();
    jump.SetLink(gameObject());
    jump.Append(
        engine::tweens::Jump(transform(), first, power * kFirstHop, 1, _jumpDuration * kFirstHop)
            .SetEase(engine::Ease::Linear));
    jump.Append(
        engine::tweens::Jump(transform(), second, power * kSecondHop, 1, _jumpDuration * kSecondHop)
            .SetEase(engine::Ease::Linear));
    return jump;
}

// Finds the ground below a point, and returns the point unchanged without a physics server,
// without a "Ground" layer or when the ray meets nothing.
engine::Vec3 LootBase::GetGroundPosition(const engine::Vec3& targetPos) const {
    const auto* physics = world().GetServer<engine::PhysicsServer>();
    const auto ground = world().layers().NameToLayer("Ground");
    if (physics == nullptr || !ground) {
        return targetPos;
    }
    engine::RaycastHit hit;
    // The ray starts one unit above the point, so ground that is slightly higher than the point is
    // still found.
    if (physics->Raycast(targetPos + engine::kUp, -engine::kUp, engine::kMaxRayDistance,
                         engine::LayerMask::Of(*ground), hit)) {
        return hit.point;
    }
    return targetPos;
}

// Lifts the view by half its height, so that a view centred on its origin stands on the root's
// level: a height of 1 gives y = 0.5. The collider's size is preferred, then the mesh's; with
// neither, the height is 0 and the view sits at the root.
void LootBase::AlignView() {
    engine::Transform* view = View();
    if (view == nullptr) {
        return;
    }
    float height = 0.0F;
    if (const auto* collider = view->gameObject().GetComponent<engine::Collider>()) {
        height = collider->bounds().size().y;
    } else if (view->gameObject().GetComponent<engine::MeshRenderer>() != nullptr) {
        if (auto* filter = view->gameObject().GetComponent<engine::MeshFilter>()) {
            if (const engine::Mesh* mesh = filter->mesh()) {
                height = (mesh->bounds.max.y - mesh->bounds.min.y) * view->localScale().y;
            }
        }
    }
    engine::Vec3 p = view->localPosition();
    p.y = height * 0.5F;
    view->SetLocalPosition(p);
}

// Builds the flight but leaves it paused; either MoveToTarget() plays it or Drop() appends it to
// its own sequence.
void LootBase::SetupMoveTween() {
    auto& tweens = engine::TweenServer::Of(world());
    _moveSequence.Kill();
    _moveSequence = tweens.CreateSequence();
    _moveSequence.SetLink(gameObject());
    // The start of the flight is recorded when it begins, not when it is built, since a hop or a
    // wait may still lie between.
    _moveSequence.AppendCallback([this] { OnMoveStart(); });
    engine::Ease ease = engine::Ease::Linear;
    bool toScreen = false;
    switch (_targetType) {
        case MoveTargetType::UI:
            ease = _uiMoveEase;
            toScreen = true;
            break;
        case MoveTargetType::World:
            ease = _worldMoveEase;
            break;
        default:
            // An unknown target type has neither an ease nor a step to run.
            throw std::out_of_range("TargetType");
    }
    _moveSequence.Append(tweens
                             .FromTo(
                                 [this, toScreen](const float& t) {
                                     if (toScreen) {
                                         ScreenMoveStep(t);
                                     } else {
                                         WorldMoveStep(t);
                                     }
                                 },
                                 0.0F, 1.0F, _moveDuration)
                             .SetEase(ease));
    if (engine::Transform* view = View()) {
        // Lets the view sink back to the root in the first half of the flight, undoing the lift of
        // AlignView().
        _moveSequence.Join(engine::tweens::LocalMoveY(*view, 0.0F, _moveDuration * 0.5F));
    }
    // Comes after the move in the sequence, so the loot counts as taken only on arrival.
    _moveSequence.AppendCallback([this] { OnTake(); });
    _moveSequence.Pause();
}

void LootBase::OnMoveStart() {
    // A drop still in progress would go on writing the position. With _autoMove the flight is
    // itself part of _dropSequence, so killing that would end the flight too.
    if (!_autoMove) {
        _dropSequence.Kill();
    }
    _startPos = transform().position();
    // Forgets the aim of an earlier flight.
    _hasAim = false;
    // A screen flight starts where the coin was on screen and keeps to it while the camera
    // runs on with the racer; a start fixed in the world would soon be behind the camera.
    _startSeen.reset();
    if (const engine::Camera* camera = engine::Camera::Main(world())) {
        // Kept in the camera's own space; ScreenMoveStep() turns it back into a world point with
        // the camera's pose at that moment.
        _startSeen = camera->transform().InverseTransformPoint(_startPos);
    }
    OnMoveStarted.Raise();
    if (_targetType != MoveTargetType::UI) {
        return;
    }
    if (engine::Transform* view = View()) {
        std::vector<engine::MeshRenderer*> renderers;
        view->gameObject().GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* renderer : renderers) {
            // Only a flight to the screen drops the shadows; one through the world keeps them.
            renderer->castShadows = false;
        }
    }
}

engine::Vec3 LootBase::TargetAimPoint() const {
    // A target destroyed in mid-flight leaves the coin heading for where it was last seen.
    if (const engine::Transform* target = Target()) {
        _lastAim =
            target->position() + _moveOffset + target->InverseTransformDirection(_targetOffset);
        _hasAim = true;
    }
    // If no target was seen during this flight, the aim is the start and the loot stays where it
    // is.
    return _hasAim ? _lastAim : _startPos;
}

void LootBase::WorldMoveStep(float t) {
    // The start is fixed and the aim is fresh at each step, so at t = 1 the loot is on the target
    // even if that has moved.
    transform().SetPosition(Lerp(_startPos, TargetAimPoint(), t));
}

// Tries three sources in order: the target's spot on its canvas, the last such spot once the
// target is gone, and finally the projection of a world position, which is the target's or else
// the start's.
engine::Vec3 LootBase::TargetViewportPoint(const engine::Camera& camera) const {
    const engine::Transform* target = Target();
    if (target != nullptr) {
        // Screen elements have no place in the world: the canvas covers the screen, so their
        // spot on the canvas is their spot in the viewport.
        const auto* rect = target->gameObject().GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = rect != nullptr ? rect->rootCanvas() : nullptr;
        if (canvas != nullptr && canvas->size().x > 0.0F && canvas->size().y > 0.0F) {
            // On a canvas of 1000 by 500, a centre at (250, 250) becomes (0.25, 0.5).
            const engine::Vec2 v = rect->canvasRect().center() / canvas->size();
            _lastViewport = engine::Vec3(v, 0.0F);
            _hasViewport = true;
            return _lastViewport;
        }
    }
    if (target == nullptr && _hasViewport) {
        return _lastViewport;
    }
    return camera.WorldToViewportPoint(target != nullptr ? target->position() : _startPos);
}

// Both ends are worked out again from the camera's current pose, so the flight looks steady on
// screen while the camera moves.
void LootBase::ScreenMoveStep(float t) {
    const engine::Camera* camera = engine::Camera::Main(world());
    // Without a camera the step is skipped, but the sequence runs on and still reaches OnTake().
    if (camera == nullptr) {
        return;
    }
    const engine::WindowSize screen = camera->TargetSize();
    // The stored camera-space start is empty if there was no main camera when the flight began;
    // the world start serves then.
    const engine::Vec3 from =
        _startSeen ? camera->transform().TransformPoint(*_startSeen) : _startPos;
    const engine::Vec3 start =
        camera->ViewportToWorldPoint(camera->WorldToViewportPoint(from, screen), screen);
    const engine::Vec3 v = TargetViewportPoint(*camera);
    // The end gets the depth of the start, so the loot crosses the screen without coming nearer to
    // the camera or moving away.
    const float depth = camera->transform().InverseTransformPoint(from).z;
    const engine::Vec3 end = camera->ViewportToWorldPoint({v.x, v.y, depth}, screen);
    transform().SetPosition(Lerp(start, end, t));
}

// May be called repeatedly: a flight that is already playing is left alone, and without a target
// nothing happens.
void LootBase::MoveToTarget() {
    if (Target() == nullptr) {
        return;
    }
    // The flight is built on first use, or again after an earlier one has ended or been killed.
    if (!_moveSequence.IsActive()) {
        SetupMoveTween();
    }
    if (_moveSequence.IsActive() && !_moveSequence.IsPlaying()) {
        _moveSequence.Play();
    }
}

void LootBase::OnTriggerEnter(engine::Collider& other) {
    // Only the first touch by an object tagged "Player" counts.
    if (_isTouched || !other.gameObject().CompareTag("Player")) {
        return;
    }
    PickUp(other);
}

void LootBase::PickUp(engine::Collider& other) {
    if (MoveToPicker) {
        // Set before MoveToTarget(), because a flight built there takes its ease and its kind of
        // step from the target type.
        _targetType = MoveTargetType::World;
        engine::Rigidbody* body = other.attachedRigidbody();
        // The collider may sit on a child object, so the body's transform is preferred when there
        // is one.
        SetTarget(body != nullptr ? &body->transform() : &other.transform());
        _targetOffset = other.bounds().center - other.transform().position();
    }
    OnPlayerTouched.Raise();
    MoveToTarget();
    // Set last, so a listener of OnPlayerTouched can still call JumpTowards(). It is set even when
    // there is no target to fly to.
    _isTouched = true;
}

void LootBase::OnTake() {
    // Also resets the view's rotation through the spin's kill callback.
    _rotateTween.Kill();
    if (_destroyOnTake) {
        // The lines below still read the transform and raise OnTaken, so they rely on Destroy()
        // leaving this object usable until the method returns.
        world().Destroy(gameObject());
    }
    if (_destroyFx) {
        if (auto* resources = world().GetServer<engine::Resources>()) {
            // The effect is made without a parent, so it does not go away with the loot.
            engine::GameObject& fx = resources->Instantiate(world(), *_destroyFx.target);
            fx.transform().SetPosition(transform().position() + engine::kUp * kFxLift);
            fx.transform().SetRotation(engine::Quat(1.0F, 0, 0, 0));
            if (auto* particles = fx.GetComponentInChildren<engine::ParticleEmitter>()) {
                particles->Play();
            }
        }
    }
    OnTaken.Raise();
}

void LootBase::OnDestroy() {
    // The spin is not linked to the game object as the two sequences are, so it needs this kill to
    // end with the loot.
    _rotateTween.Kill();
    _moveSequence.Kill();
    _dropSequence.Kill();
}

}  // namespace game
