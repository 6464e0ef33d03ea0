#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/windows/hud/ColorGradient.h"

namespace engine {
class Text;
class TypeBuilder;
}  // namespace engine

namespace game {

class CharacterScore;

// The letter grade over a racer: its score level as "D" to "SS", coloured by the level.
// Kept up only where the world shows its presentation.
class ScoreMark : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnStart() override;
    void OnUpdate() override;

    // The grade of a level: the element at that index, the last one past the end, "" for none.
    static std::string GradeOf(int level, const std::vector<std::string>& elements);

    void SetTexts(engine::Text* text, engine::Text* shadow);
    void SetTextElements(std::vector<std::string> elements) {
        _textElements = std::move(elements);
        _shownLevel = -1;
    }
    void SetFillGradient(ColorGradient gradient) { _fillGradient = std::move(gradient); }

    engine::Ref<CharacterScore> Character;

private:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Text> _textShadow;
    std::vector<std::string> _textElements{"D", "C", "B", "A", "S", "SS"};
    ColorGradient _fillGradient;
    int _shownLevel = -1;  // the texts change only with the level
};

}  // namespace game
