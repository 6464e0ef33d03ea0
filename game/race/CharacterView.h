#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/race/CharacterAction.h"

namespace engine {
class Animator;
class TypeBuilder;
}  // namespace engine

namespace game {

class CharacterDesign;
class CharacterMovement;

// The racer's looks: one outfit per action, only the current one shown, and the animation
// parameters every outfit's animator follows.
class CharacterView : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;
    void OnUpdate() override;

    // Shows the action's outfit and sets "swimming" and "flying". Throws std::out_of_range for
    // a value outside the enum.
    void SetAction(CharacterAction action);
    // "Disabled": the racer is held up (stopped, falling, blocked, stuck).
    void SetDisabled(bool state);
    void Dance();
    void Lose();
    void SetMovement(CharacterMovement* movement);

    bool disabled() const { return _disabled; }
    const std::vector<engine::Ref<CharacterDesign>>& designs() const { return _actionsDesigns; }
    // The animator of each outfit, by action value (none where an outfit has none).
    const std::vector<engine::Ref<engine::Animator>>& animators() const { return _animators; }

private:
    void SetBoolOnAll(int id, bool value);
    void SetTriggerOnAll(int id);

    std::vector<engine::Ref<CharacterDesign>> _actionsDesigns;
    std::vector<engine::Ref<engine::Animator>> _animators;
    bool _shown = false;  // whether the world showed its presentation when the view was made
    bool _disabled = false;
    engine::Ref<CharacterMovement> _movement;
};

}  // namespace game
