#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

// The root of one outfit of a racer (runner, swimmer or flyer). Its animator sits on the same
// object; its direct children are the looks that show only while its action is current. The
// outfit's animations report each footfall through the "Footstep" event, whose int parameter
// is the foot.
class CharacterDesign : public engine::Component, public engine::IAnimationEventReceiver {
public:
    // The foot (0 left, anything else right) and where it touched down.
    engine::Event<int, engine::Vec3> OnStepComplete;

    static void Describe(engine::TypeBuilder& t);

    // Raises OnStepComplete at the left foot for 0, at the right one for any other value; at
    // the outfit's own position when that foot is missing.
    void Footstep(int foot);

    void OnAnimationEvent(std::string_view name) override;
    void OnAnimationIntEvent(std::string_view name, int intParameter) override;

    engine::GameObject* leftFoot() const { return _leftFoot.get(); }
    engine::GameObject* rightFoot() const { return _rightFoot.get(); }

private:
    engine::Ref<engine::GameObject> _leftFoot;
    engine::Ref<engine::GameObject> _rightFoot;
};

}  // namespace game
