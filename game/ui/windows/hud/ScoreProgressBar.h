#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/windows/hud/ColorGradient.h"

namespace engine {
class Image;
class TypeBuilder;
}  // namespace engine

namespace game {

class CharacterScore;

// The bar over a racer: filled to its score's share of the maximum and coloured by it.
// Kept up only where the world shows its presentation.
class ScoreProgressBar : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnStart() override;
    void OnUpdate() override;

    void SetFillImage(engine::Image* image);
    void SetFillGradient(ColorGradient gradient) { _fillGradient = std::move(gradient); }

    engine::Ref<CharacterScore> Character;

private:
    engine::Ref<engine::Image> _fillImage;
    ColorGradient _fillGradient;
};

}  // namespace game
