#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/race/CharacterAction.h"

namespace engine {
class TypeBuilder;
}

namespace game {

class CharacterMovement;
class FeedbackPlayer;

// The racer's water effects: a splash where it enters or leaves the water, and the swimming
// effect while it swims in water. It listens to the racer only in a world that shows its
// presentation.
class CharacterFx : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;

    void OnWaterToggle(bool entering, const engine::Vec3& point);
    void OnChangeAction(CharacterAction action);

private:
    engine::Ref<FeedbackPlayer> _waterEnterFeedbacks;
    engine::Ref<FeedbackPlayer> _waterExitFeedbacks;
    engine::Ref<FeedbackPlayer> _waterSwimFeedbacks;
    engine::Ref<CharacterMovement> _movement;
};

}  // namespace game
