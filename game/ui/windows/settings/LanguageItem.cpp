/*
 * Turns one entry's label into a translated language name with a flag. OnStart takes the label's
 * text as the term, shows it through SetTextFromTerm and subscribes, so that a language change
 * repeats the translation. Without a localisation server both setters leave the label and the flag
 * as they are.
 */
#include "game/ui/windows/settings/LanguageItem.h"

#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void LanguageItem::Describe(engine::TypeBuilder& t) {
    t.Field("flagImage", &LanguageItem::flagImage).Field("text", &LanguageItem::text);
}

void LanguageItem::OnStart() {
    // Must come before SetTextFromTerm, which overwrites the label; read later, the term would be
    // a translation instead of the key.
    term = text->text();
    SetTextFromTerm(term);
    SetFlagTerm(term);
    if (auto* l10n = world().GetServer<engine::Localization>()) {
        l10n->OnLanguageChanged.Subscribe(*this,
                                          [this](const std::string&) { SetTextFromTerm(term); });
    }
}

void LanguageItem::SetTextFromTerm(const std::string& newTerm) {
    auto* l10n = world().GetServer<engine::Localization>();
    if (engine::Text* label = text.get(); label != nullptr && l10n != nullptr) {
        label->SetText(l10n->GetTranslation(newTerm));
    }
    SetFlagTerm(newTerm);
}

void LanguageItem::SetFlagTerm(const std::string& newTerm) {
    auto* l10n = world().GetServer<engine::Localization>();
    engine::Image* flag = flagImage.get();
    if (l10n == nullptr || flag == nullptr) {
        return;
    }
    // The term serves as the language to look the flag up in. When no picture is found, the sprite
    // already shown stays.
    if (auto picture = l10n->GetTranslatedPicture(engine::Localization::kFlagTerm, newTerm)) {
        flag->SetSprite(std::move(*picture));
    }
}

}  // namespace game
