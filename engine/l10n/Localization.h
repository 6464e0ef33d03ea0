#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Server.h"

namespace engine {

class Preferences;

// One language of the term tables: its name (the term naming it, "English"), its code ("en",
// the file's name), whether players may pick it, and its terms.
struct Language {
    std::string name;
    std::string code;
    bool enabled = true;
    bool rightToLeft = false;
    std::map<std::string, std::string, std::less<>> terms;
    std::filesystem::path file;
};

// Named values for a translation's "{NAME}" placeholders: {"INDEX", "3"} turns "Level {INDEX}"
// into "Level 3".
using TermParameters = std::map<std::string, std::string, std::less<>>;

// The game's translations: one JSON file per language in a folder (resources/Localization),
// each {"language": "German", "enabled": true, "terms": {"Max": "Max", ...}} and named by the
// language's code (de.json). Terms are looked up in the current language; the player's choice
// is kept in the preferences. The tables load on first use (or LoadSources); a file that cannot
// be read is reported with its path and left out, and the game goes on in English.
class Localization : public Server {
public:
    static constexpr std::string_view kFallbackLanguage = "English";
    static constexpr const char* kPreferenceKey = "language";
    // The term whose translation names a language's flag picture.
    static constexpr std::string_view kFlagTerm = "FlagSprite";

    // folder holds the term files; pictureFolder is the resource folder of the localised
    // pictures ("Localization/Pictures"). preferences may be none (nothing is kept).
    Localization(std::filesystem::path folder, std::string pictureFolder, Preferences* preferences);
    ServerStage stage() const override { return ServerStage::Services; }

    // (Re)reads every term file, then picks the stored language (or English, or the first one
    // loaded when there is no English). Errors go to the engine log and to errors().
    void LoadSources();
    bool hasSources() const { return _loaded && !_languages.empty(); }
    const std::vector<std::string>& errors() const { return _errors; }

    // Names in code order, English first.
    std::vector<std::string> languages();
    std::vector<std::string> enabledLanguages();
    const Language* FindLanguage(std::string_view name);

    const std::string& currentLanguage();
    // Makes name the current language, keeps it in the preferences and raises
    // OnLanguageChanged when it differs. Throws std::invalid_argument for a language that is
    // not loaded.
    void SetCurrentLanguage(std::string_view name);
    Event<std::string> OnLanguageChanged;

    // The term in the current language, or in the given one; none when that language has no
    // such term.
    std::optional<std::string> TryGetTranslation(std::string_view term);
    std::optional<std::string> TryGetTranslation(std::string_view term, std::string_view language);
    // The term in the current language, else in English, else the term's own name (so a
    // missing translation shows a readable word rather than nothing), parameters filled in.
    std::string GetTranslation(std::string_view term, const TermParameters& parameters = {});
    // The resource path of the picture the term names in the current language
    // (pictureFolder/<translation>), none when the term has no translation.
    std::optional<std::string> GetTranslatedPicture(std::string_view term);
    std::optional<std::string> GetTranslatedPicture(std::string_view term,
                                                    std::string_view language);

    // Replaces every "{NAME}" whose NAME is given; other braces stay as they are.
    static std::string ApplyParameters(std::string_view text, const TermParameters& parameters);

    // The terms English has and language lacks (or has empty), in term order.
    std::vector<std::string> MissingTerms(std::string_view language);

private:
    void EnsureLoaded();
    void Report(std::string error);
    std::optional<Language> ReadFile(const std::filesystem::path& file);
    void PickStartLanguage();

    std::filesystem::path _folder;
    std::string _pictureFolder;
    Preferences* _preferences;
    std::vector<Language> _languages;
    std::vector<std::string> _errors;
    std::string _current{kFallbackLanguage};
    bool _loaded = false;
};

}  // namespace engine
