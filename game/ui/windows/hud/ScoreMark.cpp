#include "game/ui/windows/hud/ScoreMark.h"

#include <algorithm>

#include "engine/render/Presentation.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/race/CharacterScore.h"

namespace game {

void ScoreMark::Describe(engine::TypeBuilder& t) {
    t.Field("Character", &ScoreMark::Character)
        .Field("_text", &ScoreMark::_text)
        .Field("_textShadow", &ScoreMark::_textShadow)
        .Field("_textElements", &ScoreMark::_textElements)
        .Field("_fillGradient", &ScoreMark::_fillGradient);
}

void ScoreMark::SetTexts(engine::Text* text, engine::Text* shadow) {
    _text = text;
    _textShadow = shadow;
    _shownLevel = -1;
}

std::string ScoreMark::GradeOf(int level, const std::vector<std::string>& elements) {
    if (elements.empty()) {
        return {};
    }
    const int last = static_cast<int>(elements.size()) - 1;
    return elements[static_cast<size_t>(std::clamp(level, 0, last))];
}

void ScoreMark::OnStart() {
    // Only the player reads it: a world that shows nothing leaves it as it was.
    if (!engine::WorldShowsPresentation(world())) {
        RestHooks(engine::kHookUpdate);
    }
}

void ScoreMark::OnUpdate() {
    const CharacterScore* score = Character.get();
    if (score == nullptr) {
        return;
    }
    const int level = score->Level();
    if (level == _shownLevel) {
        return;
    }
    _shownLevel = level;
    const std::string grade = GradeOf(level, _textElements);
    if (engine::Text* shadow = _textShadow.get()) {
        shadow->SetText(grade);
    }
    if (engine::Text* text = _text.get()) {
        text->SetText(grade);
        // Coloured at level over the number of grades, so the top grade is never the
        // gradient's very end.
        const float count = static_cast<float>(std::max<size_t>(_textElements.size(), 1));
        text->SetColor(_fillGradient.Evaluate(static_cast<float>(level) / count));
    }
}

}  // namespace game
