/*
 * Copies the racer's progress to the fill image at every update without caching it; a missing
 * score or image simply skips that update.
 */
#include "game/ui/windows/hud/ScoreProgressBar.h"

#include "engine/render/Presentation.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/race/CharacterScore.h"

namespace game {

void ScoreProgressBar::Describe(engine::TypeBuilder& t) {
    t.Field("Character", &ScoreProgressBar::Character)
        .Field("_fillImage", &ScoreProgressBar::_fillImage)
        .Field("_fillGradient", &ScoreProgressBar::_fillGradient);
}

void ScoreProgressBar::SetFillImage(engine::Image* image) {
    _fillImage = image;
}

void ScoreProgressBar::OnStart() {
    // Only the player reads it: a world that shows nothing leaves it as it was.
    if (!engine::WorldShowsPresentation(world())) {
        // Resting the hook once here spares OnUpdate() a check of its own.
        RestHooks(engine::kHookUpdate);
    }
}

void ScoreProgressBar::OnUpdate() {
    const CharacterScore* score = Character.get();
    engine::Image* fill = _fillImage.get();
    if (score == nullptr || fill == nullptr) {
        return;
    }
    const float progress = score->Progress();
    fill->SetFillAmount(progress);
    // The same value drives both: at 0.25 the fill amount is 0.25 and the colour is the gradient's
    // at 0.25.
    fill->SetColor(_fillGradient.Evaluate(progress));
}

}  // namespace game
