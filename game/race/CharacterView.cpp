/*
 * Feeds the animators of a racer's outfits. OnCreate makes one animator slot per outfit, in the
 * outfits' order, and the other methods write through those slots: OnUpdate copies the movement's
 * state into them each frame, while SetAction, SetDisabled, Dance and Lose write only when called.
 * SetAction also switches the outfits' looks, with the action's number as the index. The per-frame
 * feed needs a movement from SetMovement first.
 */
#include "game/race/CharacterView.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Presentation.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/CharacterDesign.h"
#include "game/race/CharacterFootsteps.h"
#include "game/race/CharacterMovement.h"

namespace game {

namespace {

using engine::Animator;

// The names are hashed while compiling, so setting a parameter at run time passes an int and
// hashes no string.
constexpr int kMoving = Animator::StringToHash("moving");
constexpr int kSpeed = Animator::StringToHash("speed");
constexpr int kSwimming = Animator::StringToHash("swimming");
constexpr int kFlying = Animator::StringToHash("flying");
constexpr int kDisabled = Animator::StringToHash("Disabled");
constexpr int kIsOnGround = Animator::StringToHash("IsOnGround");
constexpr int kIsInWater = Animator::StringToHash("IsInWater");
constexpr int kDance = Animator::StringToHash("Dance");
constexpr int kLose = Animator::StringToHash("Lose");

}  // namespace

void CharacterView::Describe(engine::TypeBuilder& t) {
    t.Field("_actionsDesigns", &CharacterView::_actionsDesigns);
}

void CharacterView::OnCreate() {
    _animators.clear();
    // An outfit's animator only poses the outfit and times its footfalls: where nothing is
    // shown it rests, and is not fed the movement every frame (it still hears of actions).
    _shown = engine::WorldShowsPresentation(world());
    if (!_shown) {
        RestHooks(engine::kHookUpdate);
    }
    for (const engine::Ref<CharacterDesign>& design : _actionsDesigns) {
        Animator* animator = design ? design->GetComponent<Animator>() : nullptr;
        if (animator != nullptr && !_shown) {
            animator->SetEnabled(false);
        }
        // Added even when null, so that slot i stays the animator of outfit i. The loops over this
        // list skip the empty slots.
        _animators.emplace_back(animator);
    }
    if (auto* footsteps = gameObject().GetComponent<CharacterFootsteps>()) {
        footsteps->Init(_actionsDesigns);
    }
}

void CharacterView::OnUpdate() {
    if (!_movement || !_shown) {
        return;
    }
    // Read once before the loop, so that every outfit gets the same values within a frame, the
    // hidden ones included.
    const bool moving = _movement->Moving();
    const bool onGround = _movement->IsOnGround();
    const bool inWater = _movement->IsInWater();
    const float speed = _movement->Speed();
    // One pass: each animator is looked up once a frame, not once for each parameter.
    for (const engine::Ref<Animator>& handle : _animators) {
        Animator* animator = handle.get();
        if (animator == nullptr) {
            continue;
        }
        animator->SetBool(kMoving, moving);
        animator->SetBool(kIsOnGround, onGround);
        animator->SetBool(kIsInWater, inWater);
        animator->SetFloat(kSpeed, speed);
    }
}

// The action is checked before anything is touched, so a bad value throws with the parameters and
// the outfits unchanged.
void CharacterView::SetAction(CharacterAction action) {
    switch (action) {
        case CharacterAction::Running:
        case CharacterAction::Swimming:
        case CharacterAction::Flying:
            break;
        default:
            throw std::out_of_range("action: " + std::to_string(static_cast<int>(action)) +
                                    " is not a racer action");
    }
    // Both flags are written on every call, so leaving an action also clears its flag: Running
    // sets both to false.
    SetBoolOnAll(kSwimming, action == CharacterAction::Swimming);
    SetBoolOnAll(kFlying, action == CharacterAction::Flying);
    // The enum's value is the index of the outfit: with three outfits and a value of 1, the looks
    // under outfit 1 go on and those under 0 and 2 go off. If there is no outfit at that index,
    // all the looks end up off.
    const auto chosen = static_cast<size_t>(action);
    for (size_t i = 0; i < _actionsDesigns.size(); ++i) {
        CharacterDesign* design = _actionsDesigns[i].get();
        if (design == nullptr) {
            continue;
        }
        // The outfit roots stay active so that their animators keep running.
        for (const auto& look : design->gameObject().children()) {
            look->SetActive(i == chosen);
        }
    }
}

// Writes to the animators only on a change, so repeated calls with the same state cost one
// comparison. The flag starts false, so a first call with false writes nothing.
void CharacterView::SetDisabled(bool state) {
    if (state == _disabled) {
        return;
    }
    _disabled = state;
    SetBoolOnAll(kDisabled, state);
}

void CharacterView::Dance() {
    SetTriggerOnAll(kDance);
}

void CharacterView::Lose() {
    SetTriggerOnAll(kLose);
}

// OnUpdate tests this reference: while none is set, it writes nothing and the animators keep the
// values they had.
void CharacterView::SetMovement(CharacterMovement* movement) {
    _movement = movement;
}

// Hidden outfits get the value as well, so one that is shown later has already been given the
// current flags.
void CharacterView::SetBoolOnAll(int id, bool value) {
    for (const engine::Ref<Animator>& animator : _animators) {
        if (animator) {
            animator->SetBool(id, value);
        }
    }
}

void CharacterView::SetTriggerOnAll(int id) {
    for (const engine::Ref<Animator>& animator : _animators) {
        if (animator) {
            animator->SetTrigger(id);
        }
    }
}

}  // namespace game
