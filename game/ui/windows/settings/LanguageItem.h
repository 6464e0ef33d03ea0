#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// One language entry: the label's text in the template is the language's name, which the
// entry keeps as its term and shows translated into the current language (again whenever the
// language changes), beside that language's own flag.
class LanguageItem : public engine::Component {
public:
    engine::Ref<engine::Image> flagImage;
    engine::Ref<engine::Text> text;
    std::string term;

    void SetTextFromTerm(const std::string& newTerm);
    void SetFlagTerm(const std::string& newTerm);

    void OnStart() override;

    static void Describe(engine::TypeBuilder& t);
};

}  // namespace game
