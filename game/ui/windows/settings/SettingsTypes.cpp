/*
 * Ties the five component classes of the settings screens to the names by which templates refer to
 * them; a name changed here no longer matches templates that use the old one.
 */
#include "game/ui/windows/settings/SettingsTypes.h"

#include "engine/resources/TypeRegistry.h"
#include "game/ui/windows/settings/ChangeLanguage.h"
#include "game/ui/windows/settings/GDPRWindow.h"
#include "game/ui/windows/settings/LanguageItem.h"
#include "game/ui/windows/settings/LanguageWindow.h"
#include "game/ui/windows/settings/SettingsWindow.h"

namespace game {

void RegisterSettingsTypes(engine::TypeRegistry& registry) {
    registry.Register<SettingsWindow>("SettingsWindow")
        .Register<GDPRWindow>("GDPRWindow")
        .Register<LanguageWindow>("LanguageWindow")
        .Register<ChangeLanguage>("ChangeLanguage")
        .Register<LanguageItem>("LanguageItem");
}

}  // namespace game
