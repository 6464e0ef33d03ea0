// Every game world holds the localisation over its resources' term files, and the language the
// player picks is kept in that world's preferences.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/l10n/Localization.h"
#include "game/core/GameWorld.h"

namespace {

TEST(GameWorldLocalizationTest, TheShippedLanguagesAreThereAndTheChoiceIsAPreference) {
    game::GameWorldOptions options;
    options.resourcesDir = std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
    game::GameWorld game(options);
    auto* l10n = game.world().GetServer<engine::Localization>();
    ASSERT_NE(l10n, nullptr);
    EXPECT_FALSE(l10n->hasSources()) << "nothing is read before it is asked for";
    EXPECT_EQ(l10n->enabledLanguages(), (std::vector<std::string>{"English", "German", "Russian"}));
    l10n->SetCurrentLanguage("Russian");
    EXPECT_EQ(game.world().preferences().GetString(engine::Localization::kPreferenceKey),
              "Russian");
    EXPECT_EQ(l10n->GetTranslation("Max"), "Макс.");
}

}  // namespace
