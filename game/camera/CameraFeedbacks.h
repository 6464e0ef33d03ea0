#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/vcam/ShakeFeedback.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The rig's game-feel feedbacks.
class CameraFeedbacks : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    // Plays the shake feedback when one is set.
    void Shake();
    engine::ShakeFeedback* shake() const { return _shake.get(); }

private:
    engine::Ref<engine::ShakeFeedback> _shake;
};

}  // namespace game
