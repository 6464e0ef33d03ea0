/*
 * Keeps a label in step with its term, its parameters and the language. OnCreate finds the Text,
 * subscribes to language changes and localises once; SetTerm stores its value and localises again,
 * as SetParameterValue does by default.
 */
#include "game/ui/windows/widgets/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void LocalizedText::Describe(engine::TypeBuilder& t) {
    t.Field("_term", &LocalizedText::_term);
}

void LocalizedText::OnCreate() {
    _text = gameObject().GetComponent<engine::Text>();
    if (auto* l10n = world().GetServer<engine::Localization>()) {
        l10n->OnLanguageChanged.Subscribe(*this, [this](const std::string&) { OnLocalize(); });
    }
    OnLocalize();
}

void LocalizedText::SetTerm(std::string term) {
    _term = std::move(term);
    OnLocalize();
}

// To set several parameters, pass false for localize on all but the last, so that the label is
// translated once. A name given again replaces its earlier value.
void LocalizedText::SetParameterValue(std::string_view name, std::string value, bool localize) {
    _parameters[std::string(name)] = std::move(value);
    if (localize) {
        OnLocalize();
    }
}

void LocalizedText::OnLocalize() {
    engine::Text* text = _text.get();
    // With an empty term the label keeps the text it has.
    if (text == nullptr || _term.empty()) {
        return;
    }
    auto* l10n = world().GetServer<engine::Localization>();
    text->SetText(l10n != nullptr ? l10n->GetTranslation(_term, _parameters)
                                  : engine::Localization::ApplyParameters(_term, _parameters));
}

}  // namespace game
