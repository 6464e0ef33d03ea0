/*
 * Once a frame, this picks the action that suits the racer's terrain and sets it on the Character,
 * either at once or after the reaction delay. Choose turns down a racer that isn't moving, and
 * ChooseFor then weighs the current action against water, ground and the first change ahead. That
 * change comes from a row of downward rays along +z, and its answer is cached under the movement's
 * query key. The decision methods rely on Choose's null checks: an action from it means that both
 * components exist.
 */
#include "game/race/RaceAutopilot.h"

#include <array>
#include <cmath>
#include <span>

#include "engine/core/World.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"

namespace game {

namespace {

constexpr engine::Vec3 kDown{0.0F, -1.0F, 0.0F};
// A runner steps down as far as its diagonal probe reaches: about a unit below its feet.
constexpr float kStepDown = 1.0F;
// Rays start a unit above the racer's position, so ground that rises a little ahead is still hit
// from above.
constexpr float kRayStart = 1.0F;
constexpr float kLookStep = 0.5F;
// From one unit above to one unit below: with the racer at height 5, the ray runs from 6 down to
// 4.
constexpr float kGroundReach = kRayStart + kStepDown;
// Slower than this along any axis, a racer counts as standing.
constexpr float kStillSpeed = 0.05F;
static_assert(kLookStep == 0.5F, "RaceAutopilot::kLooks counts looks half a unit apart");

}  // namespace

void RaceAutopilot::OnCreate() {
    _character = GetComponent<Character>();
    _movement = GetComponent<CharacterMovement>();
    _physics = world().GetServer<engine::PhysicsServer>();
}

void RaceAutopilot::OnUpdate() {
    if (!_driving) {
        return;
    }
    if (_reactionDelay > 0.0F) {
        DecideLate();
    } else {
        Decide();
    }
}

// None means "keep the current action", both for a racer that isn't moving and for one that is
// already right. ChooseFor uses _movement unchecked, so it has to be reached through here.
std::optional<CharacterAction> RaceAutopilot::Choose() const {
    if (_character == nullptr || _movement == nullptr || !_movement->Moving()) {
        return std::nullopt;
    }
    return ChooseFor(_character->GetAction());
}

// Ahead is world +z, whichever way the racer faces.
engine::Vec3 RaceAutopilot::LookFrom(const engine::Vec3& position, float distance) {
    return position + engine::Vec3{0.0F, kRayStart, distance};
}

// A single uncached look that fetches the physics server itself. Without physics or movement it
// answers Ground, the answer that asks for no switch in a runner.
RaceAutopilot::Ahead RaceAutopilot::Look(const engine::Vec3& position, float distance) const {
    auto* physics = world().GetServer<engine::PhysicsServer>();
    if (physics == nullptr || _movement == nullptr) {
        return Ahead::Ground;
    }
    const engine::Vec3 from = LookFrom(position, distance);
    if (physics->Raycast(from, kDown, kGroundReach, _movement->groundMask(),
                         engine::QueryTriggerInteraction::Ignore)) {
        return Ahead::Ground;
    }
    return NoGroundAt(*physics, from);
}

RaceAutopilot::Ahead RaceAutopilot::NoGroundAt(const engine::PhysicsServer& physics,
                                               const engine::Vec3& from) const {
    // Water is searched a unit deeper than ground, to two units below the racer's position, so a
    // surface lying lower than a step down still counts as water. Triggers are included here,
    // while the ground rays ignore them.
    if (physics.Raycast(from, kDown, kGroundReach + 1.0F, _movement->waterMask(),
                        engine::QueryTriggerInteraction::Collide)) {
        return Ahead::Water;
    }
    return Ahead::Drop;
}

RaceAutopilot::Ahead RaceAutopilot::FirstChangeAhead() const {
    if (_physics == nullptr || _movement == nullptr) {
        return Ahead::Ground;
    }
    const engine::Vec3 p = transform().position();
    const TerrainQueryKey from = _movement->QueryKeyAt(p);
    // The key is empty until the first look, and an empty optional differs from every key, so the
    // first call always casts its rays.
    if (_lookedFrom != from) {
        _lookedAhead = LookAhead(*_physics, p);
        _lookedFrom = from;
    }
    return _lookedAhead;
}

RaceAutopilot::Ahead RaceAutopilot::LookAhead(const engine::PhysicsServer& physics,
                                              const engine::Vec3& p) const {
    // Every look for ground in one query; water is looked for only where the ground ends.
    std::array<engine::Ray, kLooks> rays{};
    size_t count = 0;
    // Looks at 0.5, 1.0, 1.5, 2.0 and 2.5. The small tolerance keeps the last one in, and the
    // count test keeps the writes inside the array.
    for (float d = kLookStep; d <= kLookAhead + 1e-3F && count < kLooks; d += kLookStep) {
        rays[count++] = engine::Ray{LookFrom(p, d), kDown, kGroundReach};
    }
    std::array<bool, kLooks> ground{};
    physics.RaycastEach(std::span(rays.data(), count), _movement->groundMask(),
                        std::span(ground.data(), count), engine::QueryTriggerInteraction::Ignore);
    // Rays are stored nearest first, so the first miss is the nearest change. With ground at 0.5
    // and 1.0 but none at 1.5, only the spot at 1.5 is tested for water, and anything beyond it is
    // ignored.
    for (size_t i = 0; i < count; ++i) {
        if (!ground[i]) {
            return NoGroundAt(physics, rays[i].origin);
        }
    }
    return Ahead::Ground;
}

void RaceAutopilot::Decide() {
    if (const std::optional<CharacterAction> action = Choose()) {
        _character->SetAction(*action);
    }
}

void RaceAutopilot::DecideLate() {
    const double now = time().time;
    const std::optional<CharacterAction> wanted = Choose();
    // Any change of mind restarts the clock, including a change to wanting nothing. With a delay
    // of 0.5, a wish from 10.0 that lapses at 10.4 and returns at 10.5 is carried out at 11.0 at
    // the earliest.
    if (wanted != _wanted) {
        _wanted = wanted;
        _wantedSince = now;
    }
    if (_wanted && now - _wantedSince >= _reactionDelay) {
        _character->SetAction(*_wanted);
        // Cleared so that the next wish, even for the same action, waits the full delay again.
        _wanted.reset();
        _stillSince.reset();
        return;
    }
    // A pending wish outranks the blind tries, and any movement ends the count of standing time.
    if (_wanted || !StandingStill()) {
        _stillSince.reset();
        return;
    }
    if (!_stillSince) {
        _stillSince = now;
    } else if (now - *_stillSince >= _reactionDelay) {
        _character->SetAction(NextTry(_character->GetAction()));
        // The next frame that finds the racer still starts a new count, so tries come at least a
        // full delay apart.
        _stillSince.reset();
    }
}

bool RaceAutopilot::StandingStill() const {
    // Speeds near zero are expected before the race moves and during a dive, so neither counts as
    // being stuck.
    if (_character == nullptr || _movement == nullptr || !_movement->Moving() ||
        _movement->divingIsPlaying() || _movement->rigidbody() == nullptr) {
        return false;
    }
    const engine::Vec3 v = _movement->rigidbody()->velocity();
    return std::abs(v.x) < kStillSpeed && std::abs(v.y) < kStillSpeed &&
           std::abs(v.z) < kStillSpeed;
}

CharacterAction RaceAutopilot::NextTry(CharacterAction current) {
    switch (current) {
        case CharacterAction::Running:
            return CharacterAction::Flying;
        case CharacterAction::Flying:
            return CharacterAction::Swimming;
        case CharacterAction::Swimming:
            break;
    }
    return CharacterAction::Running;
}

std::optional<CharacterAction> RaceAutopilot::ChooseFor(CharacterAction current) const {
    const bool diving = _movement->divingIsPlaying();
    const bool inWater = _movement->IsInWater();
    const bool onGround = _movement->IsOnGround();
    switch (current) {
        case CharacterAction::Running:
            // Water underfoot is tested before ground, so a racer touching both swims.
            if (inWater) {
                return CharacterAction::Swimming;
            }
            if (onGround) {
                // Switch a little before the edge: the racer coasts on and leaves the ground
                // still moving, where a runner would have stopped dead.
                switch (FirstChangeAhead()) {
                    case Ahead::Water:
                        return CharacterAction::Swimming;
                    case Ahead::Drop:
                        return CharacterAction::Flying;
                    case Ahead::Ground:
                        break;
                }
            }
            // A runner in the air over no water keeps running; only ground or water below leads to
            // a switch here.
            return std::nullopt;
        case CharacterAction::Swimming:
            if (diving || inWater) {
                return std::nullopt;
            }
            if (!onGround) {
                return CharacterAction::Flying;  // off an edge with no water
            }
            // Running switches to swimming while still on the ground before water. Without this
            // test the swimmer would be sent back to running on the next frame, and the two would
            // alternate up to the shore.
            if (FirstChangeAhead() != Ahead::Water) {
                return CharacterAction::Running;  // out on the far shore
            }
            return std::nullopt;
        case CharacterAction::Flying:
            if (inWater) {
                return CharacterAction::Swimming;
            }
            // A glider over ground with water or a drop ahead keeps flying, since a runner there
            // would be told to switch again at once.
            if (onGround && FirstChangeAhead() == Ahead::Ground) {
                return CharacterAction::Running;  // landed
            }
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace game
