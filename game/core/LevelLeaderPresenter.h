#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/race/CharacterAction.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

class Level;

// The leader's crown. Made under the level when the level is created and shown from the start
// of the race to the first finish. It sits at the leader (the level's Leader: the player only
// when strictly ahead) plus an offset for the leader's action: a new leader takes it at once,
// a change of action slides the offset at most kSlideSpeed units a second. A world that shows
// no presentation gets no crown, and nothing follows the leader there.
class LevelLeaderPresenter : public engine::Component {
public:
    static constexpr float kSlideSpeed = 4.0F;

    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;
    void OnLateUpdate() override;

    void Enable();
    void Disable();

    // The offset of a leader doing action. Throws std::out_of_range outside the enum.
    const engine::Vec3& OffsetOf(CharacterAction action) const;

    engine::GameObject* crown() const { return _crown.get(); }
    const engine::Vec3& offset() const { return _offset; }
    bool isActive() const { return _isActive; }

private:
    std::string _crownTemplate;  // resource path
    // Just over the head of each outfit: upright, lying in the water, leaning into a glide.
    engine::Vec3 _runPositionOffset{0.0F, 2.1F, 0.0F};
    engine::Vec3 _swimPositionOffset{0.0F, 1.6F, 0.7F};
    engine::Vec3 _flyPositionOffset{0.0F, 1.95F, 0.6F};
    engine::Ref<engine::GameObject> _crown;
    engine::Ref<Level> _level;
    engine::Vec3 _offset{0.0F};
    bool _isActive = false;
};

}  // namespace game
