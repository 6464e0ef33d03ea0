/*
 * Builds the list of languages from a prototype entry and applies the player's choice. OnInit
 * hides the prototype and calls AddItem once per enabled language; AddItem clones it, then names,
 * places and wires the copy. A press leads to Choose, which sets the language and closes the
 * window.
 */
#include "game/ui/windows/settings/LanguageWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Assets.h"
#include "game/util/Log.h"

namespace game {

void LanguageWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_closeButton", &LanguageWindow::_closeButton)
        .Field("_itemTemplate", &LanguageWindow::_itemTemplate)
        .Field("_itemSpacing", &LanguageWindow::_itemSpacing);
}

void LanguageWindow::OnInit() {
    _closeButton->onClick.Subscribe(*this, [this] { Close(); });
    LanguageItem& prototype = *_itemTemplate;
    // The prototype is not an entry itself: it supplies the look, the parent and the origin for
    // the copies.
    prototype.gameObject().SetActive(false);
    auto* l10n = world().GetServer<engine::Localization>();
    if (l10n == nullptr) {
        return;
    }
    int position = 0;
    for (const std::string& language : l10n->enabledLanguages()) {
        AddItem(language, position++);
    }
}

void LanguageWindow::AddItem(const std::string& language, int position) {
    LanguageItem& prototype = *_itemTemplate;
    LanguageItem* item = Assets::Create(&prototype, prototype.transform().parent());
    engine::GameObject& object = item->gameObject();
    object.SetName(language);
    // The entry takes its term from the label when it starts.
    item->text->SetText(language);
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        const engine::Vec2 origin =
            prototype.gameObject().GetComponent<engine::RectTransform>()->anchoredPosition();
        // Position 0 sits exactly on the prototype; with a spacing of 150 and an origin y of 0,
        // position 2 lands at y = -300.
        rect->SetAnchoredPosition(
            {origin.x, origin.y - _itemSpacing * static_cast<float>(position)});
    }
    if (auto* button = object.GetComponent<engine::Button>()) {
        // The handler holds its own copy of language, since it runs after this call's reference
        // parameter is gone.
        button->onClick.Subscribe(*this, [this, language] { Choose(language); });
    }
    // Activated last, so that the entry starts with its label, place and handler already set.
    object.SetActive(true);
    _items.emplace_back(item);
}

void LanguageWindow::Choose(const std::string& language) {
    if (auto* l10n = world().GetServer<engine::Localization>()) {
        l10n->SetCurrentLanguage(language);
        Log::Info("Language: " + language);
    }
    // The window closes even when there is no localisation server to take the choice.
    Close();
}

}  // namespace game
