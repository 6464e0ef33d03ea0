#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Text;
class TypeBuilder;
}  // namespace engine

namespace game {

class CharacterScore;

// Every change of a racer's score floats up from over the racer as a signed number ("+10" in
// green, "-5" in red) and fades out. The labels are made once, at start, and taken in turn,
// so that a race's score changes cost no allocation; a label at rest shows nothing.
class FloatingTextUI : public engine::Component {
public:
    static constexpr int kLabels = 4;

    static void Describe(engine::TypeBuilder& t);

    void OnStart() override;
    void OnDestroy() override;

    // "+{delta}" for zero and up, the plain number below.
    static std::string TextOf(int delta);
    // Shows one change; what a change of the racer's score calls. Returns the label used
    // (none without a label template).
    engine::GameObject* ShowChange(int delta);
    // Labels now floating.
    int FloatingCount() const;

    // Before start: the label template and where the labels start.
    void SetFloating(const engine::TemplateRef& tpl, const engine::Vec3& offset) {
        _floatingTpl = tpl;
        _offset = offset;
    }

    engine::Ref<CharacterScore> Character;

private:
    struct Label {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Text> text;
        engine::Sequence floatUp;
        float startAlpha = 1.0F;
        bool floating = false;
        int64_t shownAt = 0;
    };

    void MakeLabels();
    void BuildFloat(Label& label);
    static void Rest(Label& label);
    Label* NextLabel();

    std::array<Label, kLabels> _labels;
    int64_t _shown = 0;

    engine::TemplateRef _floatingTpl;
    engine::Vec3 _offset{0.0F};
    float _floatDuration = 1.0F;
    float _floatLength = 32.0F;
    engine::Color _positiveColor{0.0F, 1.0F, 0.0F, 1.0F};
    engine::Color _negativeColor{1.0F, 0.0F, 0.0F, 1.0F};
};

}  // namespace game
