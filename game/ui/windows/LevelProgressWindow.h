#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Window.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The race's progress bar ("UI/Windows/LevelProgressWindow"): the player's bar grows to
// _maxWidth and both racers' marks travel a track of that length, unclamped, so a progress
// past 1 draws beyond it. Each race opens a fresh one and the finish closes it.
class LevelProgressWindow final : public ParameterlessWindow {
public:
    void OnShowed() override;
    void OnUpdate() override;

    bool IsActive() const { return _isActive; }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Ref<engine::RectTransform> _bar;
    float _maxWidth = 800.0F;
    engine::Ref<engine::RectTransform> _playerMark;
    engine::Ref<engine::RectTransform> _botMark;
    bool _isActive = false;
    engine::Vec3 _playerMarkPosition{0.0F};
    engine::Vec3 _botMarkPosition{0.0F};
};

}  // namespace game
