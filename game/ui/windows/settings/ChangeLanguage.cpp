/*
 * Ties a dropdown of the enabled languages to the localisation in both directions. A choice goes
 * through OnValueChanged to SetCurrentLanguage; a change made elsewhere comes back through
 * OnLanguageChanged and moves the selection, the label and the flag. OnEnable fills the list and
 * subscribes, and a token of 0 means that no subscription is held.
 */
#include "game/ui/windows/settings/ChangeLanguage.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void ChangeLanguage::Describe(engine::TypeBuilder& t) {
    t.Field("activeItemText", &ChangeLanguage::activeItemText)
        .Field("activeItemImg", &ChangeLanguage::activeItemImg);
}

engine::Localization* ChangeLanguage::Localization() const {
    return world().GetServer<engine::Localization>();
}

void ChangeLanguage::OnEnable() {
    _dropdown = gameObject().GetComponent<engine::Dropdown>();
    engine::Dropdown* dropdown = _dropdown.get();
    engine::Localization* l10n = Localization();
    if (dropdown == nullptr || l10n == nullptr) {
        return;
    }
    // Must precede the reading of enabledLanguages below, which fills the dropdown.
    if (!l10n->hasSources()) {
        l10n->LoadSources();
    }
    // OnEnable runs at each showing, and without the clearing the languages would be listed again
    // each time.
    dropdown->ClearOptions();
    dropdown->AddOptions(l10n->enabledLanguages());
    SelectCurrentLanguage();
    // The value subscription outlives OnDisable, so the old one is replaced here; otherwise one
    // choice would be handled once per showing.
    if (_valueToken != 0) {
        dropdown->onValueChanged.Unsubscribe(_valueToken);
    }
    _valueToken =
        dropdown->onValueChanged.Subscribe(*this, [this](int index) { OnValueChanged(index); });
    if (_languageToken == 0) {
        _languageToken = l10n->OnLanguageChanged.Subscribe(*this, [this](const std::string&) {
            SelectCurrentLanguage();
            UpdateActiveItem();
        });
    }
    UpdateActiveItem();
}

void ChangeLanguage::OnDisable() {
    if (engine::Localization* l10n = Localization(); l10n != nullptr && _languageToken != 0) {
        l10n->OnLanguageChanged.Unsubscribe(_languageToken);
    }
    // Reset even when the localisation is gone, so that the next OnEnable subscribes again.
    _languageToken = 0;
}

void ChangeLanguage::SelectCurrentLanguage() {
    engine::Dropdown* dropdown = _dropdown.get();
    engine::Localization* l10n = Localization();
    if (dropdown == nullptr || l10n == nullptr) {
        return;
    }
    const auto& options = dropdown->options();
    const auto it = std::find(options.begin(), options.end(), l10n->currentLanguage());
    // A current language that is not among the options leaves the selection as it was.
    if (it != options.end()) {
        // Set without notifying, because a notification would enter OnValueChanged and set the
        // language that was just read.
        dropdown->SetValueWithoutNotify(static_cast<int>(it - options.begin()));
    }
}

void ChangeLanguage::OnValueChanged(int index) {
    engine::Dropdown& dropdown = *_dropdown;
    // A negative index falls back to the first language, and the dropdown is moved along silently
    // so that both agree.
    if (index < 0) {
        dropdown.SetValueWithoutNotify(0);
        index = 0;
    }
    const auto& options = dropdown.options();
    // With 3 options, 0 to 2 pass and 3 throws "Language option 3 of 3".
    if (static_cast<size_t>(index) >= options.size()) {
        throw std::out_of_range("Language option " + std::to_string(index) + " of " +
                                std::to_string(options.size()));
    }
    if (engine::Localization* l10n = Localization()) {
        l10n->SetCurrentLanguage(options[static_cast<size_t>(index)]);
    }
    UpdateActiveItem();
}

void ChangeLanguage::UpdateActiveItem() {
    engine::Localization* l10n = Localization();
    if (l10n == nullptr) {
        return;
    }
    const std::string current = l10n->currentLanguage();
    if (engine::Text* label = activeItemText.get()) {
        // The language's own name serves as the term to translate.
        label->SetText(l10n->GetTranslation(current));
    }
    if (engine::Image* flag = activeItemImg.get()) {
        // Without a picture for the language the flag keeps its previous sprite.
        if (auto picture = l10n->GetTranslatedPicture(engine::Localization::kFlagTerm)) {
            flag->SetSprite(std::move(*picture));
        }
    }
}

}  // namespace game
