#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

// The coin of the coin counter's icon, seen by a camera of its own that draws into a render
// texture: a turn and a bump that replay whenever the count changes.
class CoinCamera : public engine::Component {
public:
    static constexpr float kTurnSeconds = 0.6F;
    static constexpr float kPunchSeconds = 0.4F;

    static void Describe(engine::TypeBuilder& t);

    // Builds the animation and leaves the coin resting in its end pose.
    void OnStart() override;
    void OnDestroy() override;
    // Replays the animation from its beginning.
    void RotateView();

    engine::GameObject* View() const { return view.get(); }
    const engine::Sequence& Animation() const { return _animation; }

    engine::Ref<engine::GameObject> view;

private:
    void BuildAnimation();

    engine::Sequence _animation;
};

}  // namespace game
