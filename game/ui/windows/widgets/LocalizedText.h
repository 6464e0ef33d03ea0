#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// A label whose words come from the localisation: the Text on the same object shows the
// translation of _term with its "{NAME}" parameters filled in, and follows language changes.
// Without a localisation server the label shows the term's own name.
class LocalizedText : public engine::Component {
public:
    const std::string& Term() const { return _term; }
    void SetTerm(std::string term);
    // Sets one named parameter; the label is re-localised unless told otherwise.
    void SetParameterValue(std::string_view name, std::string value, bool localize = true);
    const engine::TermParameters& Parameters() const { return _parameters; }
    // Re-reads the translation into the label.
    void OnLocalize();

    void OnCreate() override;

    static void Describe(engine::TypeBuilder& t);

private:
    std::string _term;
    engine::TermParameters _parameters;
    engine::Ref<engine::Text> _text;
};

}  // namespace game
