/*
 * Loads the term tables from a folder and answers lookups from memory. Lookups go through
 * EnsureLoaded or FindLanguage, so the first one triggers LoadSources, which reads, checks and
 * orders the files and then chooses the starting language. The two-argument TryGetTranslation does
 * the real lookup; the calls around it add the current language, the English fallback, the picture
 * folder or the placeholders.
 */
#include "engine/l10n/Localization.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/EngineLog.h"
#include "engine/platform/Preferences.h"

namespace engine {

namespace {

// The shape of one term file, checked field by field so a translator hears what is wrong.
std::string ShapeError(const nlohmann::json& j) {
    // The checks run from the outside in and stop at the first fault; an empty result means the
    // shape is right.
    if (!j.is_object()) {
        return "expected an object {\"language\", \"enabled\", \"terms\"}";
    }
    if (!j.contains("language") || !j.at("language").is_string() ||
        j.at("language").get<std::string>().empty()) {
        return "\"language\" must name the language, as \"German\"";
    }
    if (j.contains("enabled") && !j.at("enabled").is_boolean()) {
        return "\"enabled\" must be true or false";
    }
    if (j.contains("rightToLeft") && !j.at("rightToLeft").is_boolean()) {
        return "\"rightToLeft\" must be true or false";
    }
    if (!j.contains("terms") || !j.at("terms").is_object()) {
        return "\"terms\" must be an object of term names and their texts";
    }
    for (const auto& [term, text] : j.at("terms").items()) {
        if (!text.is_string()) {
            return "term \"" + term + "\" must be a text, not " + text.dump();
        }
    }
    return {};
}

}  // namespace

Localization::Localization(std::filesystem::path folder, std::string pictureFolder,
                           Preferences* preferences)
    : _folder(std::move(folder)),
      _pictureFolder(std::move(pictureFolder)),
      _preferences(preferences) {}

void Localization::Report(std::string error) {
    EngineLog::Error("Localization: " + error);
    _errors.push_back(std::move(error));
}

std::optional<Language> Localization::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Report(file.string() + ": cannot be read");
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Report(file.string() + ": not valid JSON: " + e.what());
        return std::nullopt;
    }
    // Past this point the required keys exist with the right types, so the at() and get() calls
    // below do not throw.
    if (const std::string error = ShapeError(j); !error.empty()) {
        Report(file.string() + ": " + error);
        return std::nullopt;
    }
    Language language;
    language.name = j.at("language").get<std::string>();
    language.code = file.stem().string();
    language.enabled = j.value("enabled", true);
    language.rightToLeft = j.value("rightToLeft", false);
    language.file = file;
    for (const auto& [term, value] : j.at("terms").items()) {
        language.terms.emplace(term, value.get<std::string>());
    }
    return language;
}

void Localization::LoadSources() {
    // Set before anything else because FindLanguage, called in the loop below, loads the tables
    // while this is false and would otherwise recurse without end.
    _loaded = true;
    _languages.clear();
    _errors.clear();
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty range instead of an exception; the
    // missing English file is then reported further down.
    for (const auto& entry : std::filesystem::directory_iterator(_folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified. Sorting keeps the list order stable and settles which
    // duplicate wins: if a.json and b.json both name German, a.json stays and b.json is reported.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::optional<Language> language = ReadFile(file);
        if (!language) {
            continue;
        }
        if (FindLanguage(language->name) != nullptr) {
            Report(file.string() + ": the language \"" + language->name +
                   "\" has a term file already; this one is left out");
            continue;
        }
        _languages.push_back(std::move(*language));
    }
    // Moves English to the front and keeps the others in file order, so de, en, fr becomes en, de,
    // fr.
    std::stable_partition(_languages.begin(), _languages.end(),
                          [](const Language& l) { return l.name == kFallbackLanguage; });
    if (FindLanguage(kFallbackLanguage) == nullptr) {
        Report((_folder / "en.json").string() +
               ": missing or unreadable; terms show their own names where English is missing");
    }
    PickStartLanguage();
}

void Localization::PickStartLanguage() {
    // Falls back in steps: the stored choice, English, the first loaded language, and with nothing
    // loaded the name English itself. The result is neither written back to the preferences nor
    // announced through OnLanguageChanged, so a stored name whose file is absent stays stored.
    std::string wanted =
        _preferences != nullptr
            ? _preferences->GetString(kPreferenceKey, std::string(kFallbackLanguage))
            : std::string(kFallbackLanguage);
    if (FindLanguage(wanted) == nullptr) {
        if (wanted != kFallbackLanguage) {
            Report("the chosen language \"" + wanted + "\" has no term file; going on in English");
        }
        wanted = std::string(kFallbackLanguage);
    }
    if (FindLanguage(wanted) == nullptr && !_languages.empty()) {
        wanted = _languages.front().name;
    }
    _current = wanted;
}

void Localization::EnsureLoaded() {
    if (!_loaded) {
        LoadSources();
    }
}

const Language* Localization::FindLanguage(std::string_view name) {
    // The pointer returned leads into _languages, so a later LoadSources invalidates it. Names
    // must match exactly, case included.
    if (!_loaded) {
        LoadSources();
    }
    for (const Language& language : _languages) {
        if (language.name == name) {
            return &language;
        }
    }
    return nullptr;
}

std::vector<std::string> Localization::languages() {
    EnsureLoaded();
    std::vector<std::string> names;
    for (const Language& language : _languages) {
        names.push_back(language.name);
    }
    return names;
}

std::vector<std::string> Localization::enabledLanguages() {
    EnsureLoaded();
    std::vector<std::string> names;
    for (const Language& language : _languages) {
        if (language.enabled) {
            names.push_back(language.name);
        }
    }
    return names;
}

const std::string& Localization::currentLanguage() {
    EnsureLoaded();
    return _current;
}

void Localization::SetCurrentLanguage(std::string_view name) {
    if (FindLanguage(name) == nullptr) {
        throw std::invalid_argument("there is no language \"" + std::string(name) +
                                    "\" among the term files");
    }
    // Stored before the equality test, so picking the language already in use still replaces a
    // different stored name, for instance after the start fell back to English.
    if (_preferences != nullptr) {
        _preferences->SetString(kPreferenceKey, std::string(name));
    }
    if (_current == name) {
        return;
    }
    // _current changes before the event is raised, so a listener that looks up terms already gets
    // the new language.
    _current = std::string(name);
    OnLanguageChanged.Raise(_current);
}

std::optional<std::string> Localization::TryGetTranslation(std::string_view term) {
    // Needed before _current is read: until the tables are loaded it holds just the default, not
    // the stored choice.
    EnsureLoaded();
    return TryGetTranslation(term, _current);
}

std::optional<std::string> Localization::TryGetTranslation(std::string_view term,
                                                           std::string_view language) {
    const Language* found = FindLanguage(language);
    if (found == nullptr) {
        return std::nullopt;
    }
    auto it = found->terms.find(term);
    // An empty text counts as untranslated, so "Max": "" in German makes GetTranslation go on to
    // English.
    if (it == found->terms.end() || it->second.empty()) {
        return std::nullopt;
    }
    return it->second;
}

std::string Localization::GetTranslation(std::string_view term, const TermParameters& parameters) {
    std::optional<std::string> text = TryGetTranslation(term);
    if (!text) {
        text = TryGetTranslation(term, kFallbackLanguage);
    }
    return ApplyParameters(text ? *text : term, parameters);
}

std::optional<std::string> Localization::GetTranslatedPicture(std::string_view term) {
    EnsureLoaded();
    return GetTranslatedPicture(term, _current);
}

std::optional<std::string> Localization::GetTranslatedPicture(std::string_view term,
                                                              std::string_view language) {
    // Unlike GetTranslation, this does not go on to English when the language lacks the term.
    std::optional<std::string> name = TryGetTranslation(term, language);
    if (!name) {
        return std::nullopt;
    }
    return _pictureFolder.empty() ? *name : _pictureFolder + "/" + *name;
}

std::string Localization::ApplyParameters(std::string_view text, const TermParameters& parameters) {
    std::string out;
    out.reserve(text.size());
    // In "Level {INDEX}" with INDEX as 3, open is 6, close is 12 and the name is the five
    // characters from 7; at becomes 13, the end, and the result is "Level 3". Inserted values are
    // not scanned again, so braces inside a value come out as they are.
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        if (open == std::string_view::npos) {
            break;
        }
        const size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        out.append(text.substr(at, open - at));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (auto it = parameters.find(name); it != parameters.end()) {
            out += it->second;
            at = close + 1;
        } else {
            // Not ours to fill: keep the brace and look again just after it, so a later
            // placeholder inside still counts.
            out += '{';
            // "{a {INDEX}" first yields the unknown name "a {INDEX"; going on at 1 finds the inner
            // brace at 3 and gives "{a 3".
            at = open + 1;
        }
    }
    out.append(text.substr(at));
    return out;
}

std::vector<std::string> Localization::MissingTerms(std::string_view language) {
    std::vector<std::string> missing;
    const Language* english = FindLanguage(kFallbackLanguage);
    const Language* other = FindLanguage(language);
    // Without English there is nothing to compare with, so the result is empty; without the other
    // language every English term counts as missing.
    if (english == nullptr) {
        return missing;
    }
    for (const auto& [term, text] : english->terms) {
        if (other == nullptr || !TryGetTranslation(term, language)) {
            missing.push_back(term);
        }
    }
    return missing;
}

}  // namespace engine
