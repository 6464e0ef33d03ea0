#include "game/race/RaceAutopilot.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsServer.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"

namespace game {

namespace {

constexpr engine::Vec3 kDown{0.0F, -1.0F, 0.0F};
// A runner steps down as far as its diagonal probe reaches: about a unit below its feet.
constexpr float kStepDown = 1.0F;
constexpr float kRayStart = 1.0F;
constexpr float kLookStep = 0.5F;

}  // namespace

void RaceAutopilot::OnCreate() {
    _character = GetComponent<Character>();
    _movement = GetComponent<CharacterMovement>();
}

void RaceAutopilot::OnUpdate() {
    if (_character != nullptr && _movement != nullptr && _movement->Moving()) {
        Decide();
    }
}

RaceAutopilot::Ahead RaceAutopilot::Look(const engine::Vec3& position, float distance) const {
    auto* physics = world().GetServer<engine::PhysicsServer>();
    if (physics == nullptr || _movement == nullptr) {
        return Ahead::Ground;
    }
    const engine::Vec3 from = position + engine::Vec3{0.0F, kRayStart, distance};
    const float reach = kRayStart + kStepDown;
    if (physics->Raycast(from, kDown, reach, _movement->groundMask(),
                         engine::QueryTriggerInteraction::Ignore)) {
        return Ahead::Ground;
    }
    if (physics->Raycast(from, kDown, reach + 1.0F, _movement->waterMask(),
                         engine::QueryTriggerInteraction::Collide)) {
        return Ahead::Water;
    }
    return Ahead::Drop;
}

RaceAutopilot::Ahead RaceAutopilot::FirstChangeAhead() const {
    const engine::Vec3 p = transform().position();
    for (float d = kLookStep; d <= kLookAhead + 1e-3F; d += kLookStep) {
        if (const Ahead ahead = Look(p, d); ahead != Ahead::Ground) {
            return ahead;
        }
    }
    return Ahead::Ground;
}

void RaceAutopilot::Decide() {
    const bool diving = _movement->divingIsPlaying();
    const bool inWater = _movement->IsInWater();
    const bool onGround = _movement->IsOnGround();
    switch (_character->GetAction()) {
        case CharacterAction::Running:
            if (inWater) {
                _character->SetAction(CharacterAction::Swimming);
            } else if (onGround) {
                // Switch a little before the edge: the racer coasts on and leaves the ground
                // still moving, where a runner would have stopped dead.
                switch (FirstChangeAhead()) {
                    case Ahead::Water:
                        _character->SetAction(CharacterAction::Swimming);
                        break;
                    case Ahead::Drop:
                        _character->SetAction(CharacterAction::Flying);
                        break;
                    case Ahead::Ground:
                        break;
                }
            }
            return;
        case CharacterAction::Swimming:
            if (diving || inWater) {
                return;
            }
            if (!onGround) {
                _character->SetAction(CharacterAction::Flying);  // off an edge with no water
            } else if (FirstChangeAhead() != Ahead::Water) {
                _character->SetAction(CharacterAction::Running);  // out on the far shore
            }
            return;
        case CharacterAction::Flying:
            if (inWater) {
                _character->SetAction(CharacterAction::Swimming);
            } else if (onGround && FirstChangeAhead() == Ahead::Ground) {
                _character->SetAction(CharacterAction::Running);  // landed
            }
            return;
    }
}

}  // namespace game
