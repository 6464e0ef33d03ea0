#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/race/Character.h"
#include "game/ui/Window.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The racer's action buttons during the race ("UI/Windows/SwitchWindow"), one per action in
// Character::Action order; the current action's button is green. The keys of the three
// choices press the buttons. Each race opens a fresh one and the level closes it at the end.
class SwitchWindow final : public ParameterWindow<Character> {
public:
    static constexpr engine::Color kCurrentColor{0.0F, 1.0F, 0.0F, 1.0F};

    void OnShow(const Character& character) override;
    void OnHidden() override;

    void SetView(int index);
    void SetActionButton(int index);

    Character* character() const { return _character.get(); }
    size_t ButtonCount() const { return _buttons.size(); }
    engine::Button* ButtonAt(size_t index) const;

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Image* ImageOf(size_t index) const;

    std::vector<engine::Ref<engine::Button>> _buttons;
    engine::Ref<Character> _character;
    engine::Color _startColor{1.0F};
    std::vector<uint64_t> _clickTokens;
    uint64_t _inputToken = 0;
};

}  // namespace game
