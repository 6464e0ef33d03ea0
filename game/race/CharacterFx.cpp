/*
 * Drives a racer's water effects from two events of the CharacterMovement on the same object. A
 * water toggle plays a splash and starts or stops the swim effect; a change of action corrects the
 * swim effect while the racer stays where it is. Both paths are needed, since water and action can
 * change independently.
 */
#include "game/race/CharacterFx.h"

#include "engine/render/Presentation.h"
#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/CharacterMovement.h"
#include "game/race/FeedbackPlayer.h"

namespace game {

void CharacterFx::Describe(engine::TypeBuilder& t) {
    t.Field("_waterEnterFeedbacks", &CharacterFx::_waterEnterFeedbacks)
        .Field("_waterExitFeedbacks", &CharacterFx::_waterExitFeedbacks)
        .Field("_waterSwimFeedbacks", &CharacterFx::_waterSwimFeedbacks);
}

void CharacterFx::OnCreate() {
    _movement = gameObject().GetComponent<CharacterMovement>();
    // Without a subscription the handlers never run by themselves, so this one check keeps both
    // effects silent.
    if (!_movement || !engine::WorldShowsPresentation(world())) {
        return;
    }
    _movement->OnWaterToggle.Subscribe(
        *this, [this](bool entering, engine::Vec3 point) { OnWaterToggle(entering, point); });
    _movement->OnChangeAction.Subscribe(*this,
                                        [this](CharacterAction action) { OnChangeAction(action); });
}

void CharacterFx::OnWaterToggle(bool entering, const engine::Vec3& point) {
    if (FeedbackPlayer* splash =
            entering ? _waterEnterFeedbacks.get() : _waterExitFeedbacks.get()) {
        splash->PlayFeedbacks(point, 1.0F);
    }
    if (FeedbackPlayer* swim = _waterSwimFeedbacks.get()) {
        if (entering) {
            swim->PlayFeedbacks();
        } else {
            swim->StopFeedbacks();
        }
    }
}

void CharacterFx::OnChangeAction(CharacterAction action) {
    FeedbackPlayer* swim = _waterSwimFeedbacks.get();
    if (swim == nullptr) {
        return;
    }
    // Leaving the swimming action ends the effect even in water. Taking it up on land starts
    // nothing yet: the toggle on entering the water does that later.
    if (action != CharacterAction::Swimming) {
        swim->StopFeedbacks();
    } else if (_movement && _movement->IsInWater()) {
        swim->PlayFeedbacks();
    }
}

}  // namespace game
