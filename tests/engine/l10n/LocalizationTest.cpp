// The localisation layer: the shipped term tables are complete in every language, parameters
// are filled by name, a language change is announced and kept in the preferences, and a bad
// or missing term file is named and the game goes on in English.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/l10n/Localization.h"
#include "engine/platform/Preferences.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine::test {
namespace {

// Rooted in the source tree, so tests using it read the real tables, and editing a term there can
// change their outcome.
std::filesystem::path ShippedTerms() {
    return std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources/Localization";
}

// Returns the names without their braces. As a set it ignores order and repeats, so a translation
// may turn "{A} of {B}" into "{B}: {A}". Only capitals and underscores count: "{Index}" yields
// nothing.
std::set<std::string> PlaceholdersOf(const std::string& text) {
    std::set<std::string> names;
    // The iterator keeps a pointer to the regex, so it needs a named object that lives through the
    // loop.
    const std::regex placeholder(R"(\{([A-Z_]+)\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

TEST(ShippedTermsTest, EveryLanguageHasEveryEnglishTermWithTheSamePlaceholders) {
    LogCapture log;
    Localization l10n(ShippedTerms(), "Localization/Pictures", nullptr);
    // Compared exactly and in order, so a newly shipped language has to be added here.
    EXPECT_EQ(l10n.languages(), (std::vector<std::string>{"English", "German", "Russian"}));
    EXPECT_EQ(l10n.enabledLanguages(), l10n.languages());
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(l10n.errors().empty()) << l10n.errors().front();
    const Language& english = *l10n.FindLanguage("English");
    for (const std::string& language : l10n.languages()) {
        EXPECT_EQ(l10n.MissingTerms(language), std::vector<std::string>{}) << language;
        // Each language names every language and its own flag.
        for (const std::string& name : l10n.languages()) {
            EXPECT_TRUE(l10n.TryGetTranslation(name, language)) << name << " in " << language;
        }
        const auto flag = l10n.GetTranslatedPicture("FlagSprite", language);
        ASSERT_TRUE(flag) << language;
        // Picture names carry no extension, so ".png" is added to find the file on disk.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VARNOLT_SOURCE_DIR) /
                                            "resources" / (*flag + ".png")))
            << *flag;
        for (const auto& [term, text] : english.terms) {
            // A term the language lacks counts as an empty text here, which passes when the
            // English one has no placeholders; the MissingTerms check above reports the gap
            // itself.
            EXPECT_EQ(PlaceholdersOf(l10n.TryGetTranslation(term, language).value_or("")),
                      PlaceholdersOf(text))
                << term << " in " << language;
        }
        const Language& found = *l10n.FindLanguage(language);
        // The opposite direction: MissingTerms walks the English terms only and would not notice a
        // leftover or misspelt key in a translation.
        for (const auto& [term, text] : found.terms) {
            EXPECT_TRUE(english.terms.contains(term))
                << language << " has \"" << term << "\", which English lacks";
        }
    }
    // The terms the game's screens ask for by name.
    for (const char* term : {"Max", "Free", "Today", "Earned", "LevelCaption", "Sound", "Vibration",
                             "PrivacyPolicy", "TermsOfService", "FlagSprite"}) {
        EXPECT_TRUE(english.terms.contains(term)) << term;
    }
    // Callers fill this parameter by name. If every language renamed it together, the comparison
    // between languages would still pass, so the name is pinned here.
    EXPECT_EQ(PlaceholdersOf(english.terms.at("LevelCaption")), std::set<std::string>{"INDEX"});
}

TEST(LocalizationTest, MissingAndEmptyTermsAreFoundByComparingWithEnglish) {
    test_support::TempDir dir;
    dir.Write("en.json", R"({"language": "English", "terms": {"A": "a", "B": "b", "C": "c"}})");
    // Against English, B is absent, C is there but empty, and D is extra.
    dir.Write("de.json", R"({"language": "German", "terms": {"A": "ä", "C": "", "D": "d"}})");
    Localization l10n(dir.path(), "", nullptr);
    // An empty text counts as missing just like an absent term, while the extra D is not reported.
    EXPECT_EQ(l10n.MissingTerms("German"), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(l10n.MissingTerms("English"), std::vector<std::string>{});
    // An unknown language lacks every English term; asking about it is no error, whereas
    // SetCurrentLanguage throws for one.
    EXPECT_EQ(l10n.MissingTerms("Klingon"), (std::vector<std::string>{"A", "B", "C"}));
    // A term missing in the current language falls back to English, then to its own name.
    l10n.SetCurrentLanguage("German");
    EXPECT_EQ(l10n.GetTranslation("A"), "ä");
    EXPECT_EQ(l10n.GetTranslation("B"), "b");
    // German does have C, but as an empty text; falling back to English keeps a blank label off
    // the screen.
    EXPECT_EQ(l10n.GetTranslation("C"), "c");
    EXPECT_EQ(l10n.GetTranslation("Nope"), "Nope");
    // The Try form does not fall back, so a caller can tell a real translation from a substitute:
    // B gave "b" above and gives nothing here.
    EXPECT_FALSE(l10n.TryGetTranslation("B"));
}

TEST(LocalizationTest, NamedParametersAreFilledAndEverythingElseIsLeftAlone) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The value of COINS looks like a placeholder itself. Filling in repeated passes would turn
    // "{COINS} coins" into "12 coins".
    const TermParameters parameters = {{"INDEX", "12"}, {"COINS", "{INDEX}"}};
    // Doubled braces are no escape: in "{{INDEX}}" the inner pair is filled and the outer one
    // stays as text. An unknown name is left standing and does not keep later ones from being
    // filled.
    const Case cases[] = {
        {"Level {INDEX}", "Level 12"},
        {"{INDEX}/{INDEX}", "12/12"},
        {"{COINS} coins", "{INDEX} coins"},  // a value is not filled again
        {"{{INDEX}}", "{12}"},
        {"{UNKNOWN} {INDEX}", "{UNKNOWN} 12"},
        {"Level {INDEX", "Level {INDEX"},
        {"{}", "{}"},
        {"no braces", "no braces"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::ApplyParameters(c.text, parameters), c.expected) << c.text;
    }
    Localization l10n(ShippedTerms(), "", nullptr);
    l10n.SetCurrentLanguage("Russian");
    // Goes through the shipped table, so lookup and filling are checked together.
    EXPECT_EQ(l10n.GetTranslation("LevelCaption", {{"INDEX", "3"}}), "Уровень 3");
}

TEST(LocalizationTest, AChangeIsAnnouncedOnceAndTheChoiceOutlivesTheGame) {
    test_support::TempDir dir;
    const auto prefsFile = dir / "prefs.json";
    {
        // The block ends the first session: both objects are gone before the file is opened again.
        // The preferences are declared first so that they outlive the Localization that holds a
        // pointer to them.
        Preferences prefs(prefsFile);
        Localization l10n(ShippedTerms(), "Localization/Pictures", &prefs);
        EXPECT_EQ(l10n.currentLanguage(), "English");
        std::vector<std::string> announced;
        const Subscription subscription = l10n.OnLanguageChanged.SubscribeScoped(
            [&](std::string name) { announced.push_back(name); });
        l10n.SetCurrentLanguage("German");
        // Choosing the language already in use must stay silent, hence a single entry in the list
        // below.
        l10n.SetCurrentLanguage("German");
        EXPECT_EQ(announced, std::vector<std::string>{"German"});
        // An unknown name is refused before anything changes, so German is still current
        // afterwards.
        EXPECT_THROW(l10n.SetCurrentLanguage("Klingon"), std::invalid_argument);
        EXPECT_EQ(l10n.currentLanguage(), "German");
        EXPECT_EQ(l10n.GetTranslation("Settings"), "Einstellungen");
        // The folder given to the constructor is put in front of the picture's name.
        EXPECT_EQ(l10n.GetTranslatedPicture("FlagSprite"), "Localization/Pictures/flag_de");
        EXPECT_EQ(l10n.GetTranslatedPicture("FlagSprite", "Russian"),
                  "Localization/Pictures/flag_ru");
        // Unlike GetTranslation, which falls back to the term's own name, a picture that is not
        // found gives an empty result.
        EXPECT_FALSE(l10n.GetTranslatedPicture("NoSuchPicture"));
        // The choice is held in the Preferences object; saving is what takes it to disk for the
        // second session.
        ASSERT_TRUE(prefs.Save());
    }
    // A new object, so German can only have come from the file.
    Preferences again(prefsFile);
    Localization restarted(ShippedTerms(), "", &again);
    EXPECT_EQ(restarted.currentLanguage(), "German");
}

TEST(LocalizationTest, BadOrMissingTermFilesAreNamedAndTheGameGoesOnInEnglish) {
    test_support::TempDir dir;
    dir.Write("en.json", R"({"language": "English", "terms": {"Play": "Play"}})");
    // The closing braces are left out on purpose, which makes this a syntax error; the next two
    // files are valid JSON with wrong contents.
    dir.Write("de.json", R"({"language": "German", "terms": {"Play": "Spielen")");
    dir.Write("ru.json", R"({"language": "Russian", "terms": {"Play": 3}})");
    dir.Write("fr.json", R"({"terms": {}})");
    dir.Write("readme.txt", "not a term file");
    Preferences prefs;
    // Set before the Localization is built, because the constructor is what reads the saved
    // choice.
    prefs.SetString(Localization::kPreferenceKey, "German");
    LogCapture log;
    Localization l10n(dir.path(), "", &prefs);
    // One bad term costs the whole file: Russian is not offered at all, rather than offered
    // without "Play".
    EXPECT_EQ(l10n.languages(), std::vector<std::string>{"English"});
    EXPECT_EQ(l10n.currentLanguage(), "English");
    EXPECT_EQ(l10n.GetTranslation("Play"), "Play");
    // File errors come in file name order (de, fr, ru), not in the order of writing. The error
    // about the chosen language follows, since it can only be known once the files are read. The
    // text file causes none.
    const std::vector<std::string> expected = {
        (dir / "de.json").string() + ": not valid JSON",
        (dir / "fr.json").string() + ": \"language\" must name the language",
        (dir / "ru.json").string() + ": term \"Play\" must be a text, not 3",
        "the chosen language \"German\" has no term file; going on in English",
    };
    // Must stop the test on a mismatch, as the loop indexes errors() by the expected count.
    ASSERT_EQ(l10n.errors().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // rfind from position 0 gives 0 only if the message starts with the expected text, so
        // details after it, such as a parser's own words, may vary.
        EXPECT_EQ(l10n.errors()[i].rfind(expected[i], 0), 0U) << l10n.errors()[i];
        EXPECT_TRUE(log.Contains(LogLevel::Error, expected[i])) << expected[i];
    }

    test_support::TempDir empty;
    // This folder does not exist inside the temporary one, so there is not even an English table.
    Localization none(empty / "Localization", "", nullptr);
    EXPECT_FALSE(none.hasSources());
    EXPECT_EQ(none.currentLanguage(), "English");
    // The same text as in the first half, but here it is the term's own name, the last fallback.
    EXPECT_EQ(none.GetTranslation("Play"), "Play");
    ASSERT_EQ(none.errors().size(), 1U);
    EXPECT_NE(none.errors()[0].find((empty / "Localization" / "en.json").string()),
              std::string::npos);
}

}  // namespace
}  // namespace engine::test
