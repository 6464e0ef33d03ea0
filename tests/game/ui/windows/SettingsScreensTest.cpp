// The settings, language and information screens driven as a player would: the switches, the
// language entries, the two web pages, and the back action.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/NullAudioServer.h"
#include "engine/haptics/NullHapticsServer.h"
#include "engine/input/GameInput.h"
#include "engine/l10n/Localization.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Graphic.h"
#include "game/base/Settings.h"
#include "game/sound/Sound.h"
#include "game/sound/SoundSwitches.h"
#include "game/sound/Vibration.h"
#include "game/ui/windows/MainWindow.h"
#include "game/ui/windows/settings/ChangeLanguage.h"
#include "game/ui/windows/settings/GDPRWindow.h"
#include "game/ui/windows/settings/LanguageWindow.h"
#include "game/ui/windows/settings/PlayerSwitches.h"
#include "game/ui/windows/settings/SettingsWindow.h"
#include "game/ui/windows/settings/UrlOpener.h"
#include "tests/game/ui/windows/ScreensFixture.h"
#include "tests/support/TempDir.h"

namespace game::test {
namespace {

// Presses through the settings screens in a world stepped by hand and checks what each press
// leaves behind: pictures and texts, stored preferences, and what the null audio and haptics
// servers recorded. Most tests share a fixture that starts on the main screen and collects
// requested web addresses in a vector. Its Click and Back helpers step two frames so that the
// screens can react, and tests step thirty more where a window has to finish closing. The last
// test stands apart, with a world of its own over a copied resource tree whose settings template
// has been edited.
constexpr const char* kSettingsButton = "MainWindow/TopBar/SettingsButton";
constexpr const char* kSoundBox = "SettingsWindow/Panel/SoundRow/Box";
constexpr const char* kVibrationBox = "SettingsWindow/Panel/VibrationRow/Box";
constexpr const char* kLanguageRow = "SettingsWindow/Panel/LanguageRow/Language";
constexpr const char* kInformationButton = "SettingsWindow/Panel/InformationButton";

// Where a real browser cannot run: keeps the addresses it is asked to open.
class RecordingUrlOpener final : public IUrlOpener {
public:
    // Keeps a reference and not a copy: the opener itself is handed over to UrlOpener, and the
    // test reads the addresses from its own vector, which must outlive the opener's use.
    explicit RecordingUrlOpener(std::vector<std::string>& opened) : _opened(opened) {}
    bool Open(const std::string& url) override {
        _opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string>& _opened;
};

class SettingsScreensTest : public ScreensTest {
protected:
    // The base SetUp comes first because it creates the scene and starts the UI that ShowWindow
    // needs. The recording opener is in place before any screen can ask for a page.
    void SetUp() override {
        ScreensTest::SetUp();
        UrlOpener::Install(std::make_unique<RecordingUrlOpener>(opened));
        Sound::Init();
        UI::ShowWindow<MainWindow>();
        Frames(1);
    }

    engine::Preferences& Prefs() { return world.preferences(); }
    engine::Localization& L10n() { return *world.GetServer<engine::Localization>(); }
    // Writes the preferences only, as 1 for on and 0 for off. Call it before the settings screen
    // opens, since the boxes take their state from there when the screen starts.
    void StoreSwitches(bool sound, bool vibration) {
        Prefs().SetInt(SoundSwitches::SOUND_KEY, sound ? 1 : 0);
        Prefs().SetInt(SoundSwitches::VIBRATION_KEY, vibration ? 1 : 0);
    }
    // The box shows its on picture and not its off one, or the other way round.
    bool BoxShowsOn(const std::string& box) {
        // Fails when both pictures show or neither does, so the value returned below stands for a
        // box in one clear state.
        EXPECT_NE(driver.IsShown(box + "/On"), driver.IsShown(box + "/Off")) << box;
        return driver.IsShown(box + "/On");
    }
    void Click(const char* path) {
        driver.Click(path);
        Frames(2);  // a new window's boxes take the pointer from their first frame on
    }
    void Back() {
        world.GetServer<engine::GameInput>()->Submit(engine::GameAction::Back);
        Frames(2);
    }
    // The tests cast the result with dynamic_cast, which gives null for another kind of window, so
    // one check covers both presence and type.
    Window* Top() { return UI::Controller().GetTopmostWindow(); }
    std::string TextOf(const std::string& path) {
        return driver.Get(path).gameObject().GetComponent<engine::Text>()->text();
    }

    std::vector<std::string> opened;
};

TEST_F(SettingsScreensTest, TheBoxesStartFromTheStoredSwitchesAndEachClickFlipsAndStoresOne) {
    // The two values differ, so a box that read the other one's key would show the wrong picture.
    StoreSwitches(false, true);
    // Sound starts muted so that finding it unmuted after the first click is that click's doing.
    Sound::Mute();
    Click(kSettingsButton);
    ASSERT_TRUE(UI::Controller().IsWindowVisible<SettingsWindow>());
    EXPECT_FALSE(BoxShowsOn(kSoundBox));
    EXPECT_TRUE(BoxShowsOn(kVibrationBox));

    Click(kSoundBox);
    EXPECT_TRUE(BoxShowsOn(kSoundBox));
    // The fallback of -1 is neither on nor off, so a value that was never stored fails the check
    // too.
    EXPECT_EQ(Prefs().GetInt(SoundSwitches::SOUND_KEY, -1), 1);
    EXPECT_FALSE(Sound::IsMuted());

    auto& haptics = dynamic_cast<engine::NullHapticsServer&>(game.haptics());
    Click(kVibrationBox);
    EXPECT_FALSE(BoxShowsOn(kVibrationBox));
    EXPECT_EQ(Prefs().GetInt(SoundSwitches::VIBRATION_KEY, -1), 0);
    Vibration::VibrateHeavy();
    EXPECT_TRUE(haptics.played().empty()) << "vibration switched off reaches no haptics";

    auto& mixer = dynamic_cast<engine::NullAudioServer&>(game.audio());
    Click(kSoundBox);
    EXPECT_EQ(Prefs().GetInt(SoundSwitches::SOUND_KEY, -1), 0);
    EXPECT_TRUE(Sound::IsMuted());
    Sound::Play("coins_collect");
    // Muting does not stop a clip from being played, it only makes it inaudible. The list must
    // hold something before back() may be called on it.
    ASSERT_FALSE(mixer.played().empty());
    EXPECT_FLOAT_EQ(mixer.played().back().audibleVolume, 0.0F);

    // Closed and opened again, a new screen starts from what was stored.
    Click("SettingsWindow/Panel/CloseButton");
    // Half a second of game time, in which the closing window can go away.
    Frames(30);
    EXPECT_FALSE(UI::Controller().IsWindowVisible<SettingsWindow>());
    Click(kSettingsButton);
    // Sound went off, on and off again, and vibration from on to off, so both boxes must now be
    // off. Vibration began the test on, which shows that the new screen does not go back to the
    // first values.
    EXPECT_FALSE(BoxShowsOn(kSoundBox));
    EXPECT_FALSE(BoxShowsOn(kVibrationBox));
}

TEST_F(SettingsScreensTest, TheInformationScreenStandsInFrontAndOpensTheTwoPagesOnly) {
    const std::string site = "https://" + std::string(Settings::WEB_SITE_HOST);
    Click(kSettingsButton);
    Click(kInformationButton);
    ASSERT_NE(dynamic_cast<GDPRWindow*>(Top()), nullptr);
    EXPECT_TRUE(UI::Controller().IsWindowVisible<SettingsWindow>());
    // In front means the press lands on the information screen's own button.
    EXPECT_TRUE(driver.HitAt("GDPRWindow/Panel/PrivacyButton") ==
                &driver.Get("GDPRWindow/Panel/PrivacyButton").gameObject());

    Click("GDPRWindow/Panel/PrivacyButton");
    Click("GDPRWindow/Panel/TermsButton");
    // Comparing whole vectors checks the order and the number as well: one extra or repeated
    // address would fail.
    EXPECT_EQ(opened, (std::vector<std::string>{site + "/en/privacy_policy",
                                                site + "/en/terms_of_service"}));

    Click("GDPRWindow/Panel/CloseButton");
    Frames(30);
    EXPECT_FALSE(UI::Controller().IsWindowVisible<GDPRWindow>());
    EXPECT_NE(dynamic_cast<SettingsWindow*>(Top()), nullptr);
    EXPECT_EQ(opened.size(), 2U);
}

// Every label shown by those of windows that are still open.
std::vector<engine::Text*> VisibleTexts(const WindowsController::WindowList& windows) {
    std::vector<engine::Text*> texts;
    for (const engine::Ref<Window>& window : windows) {
        // The list may have been taken before a click that closed one of its windows, so missing
        // and inactive ones are passed over.
        if (window && window->gameObject().activeInHierarchy()) {
            window->gameObject().GetComponentsInChildren(texts);
        }
    }
    return texts;
}

TEST_F(SettingsScreensTest, ALanguageEntryChangesEveryVisibleTextAtOnceAndIsKept) {
    Click(kSettingsButton);
    EXPECT_EQ(TextOf(std::string(kLanguageRow) + "/Name"), "English");
    Click(kLanguageRow);
    ASSERT_NE(dynamic_cast<LanguageWindow*>(Top()), nullptr);
    EXPECT_EQ(TextOf("LanguageWindow/Panel/List/German/Name"), "German");
    // While the game is in English the entries carry English names; after a switch the settings
    // row shows the language's own name, such as "Deutsch" for German.
    EXPECT_EQ(TextOf("LanguageWindow/Panel/List/Russian/Name"), "Russian");

    // What the English screens show that German says otherwise: none of it may stay.
    std::set<std::string> englishOnly;
    const engine::Language& english = *L10n().FindLanguage("English");
    // Words that are the same in both languages are left out, because they may rightly stay on the
    // screen after the switch.
    for (const auto& [term, text] : english.terms) {
        if (L10n().TryGetTranslation(term, "German") != text) {
            englishOnly.insert(text);
        }
    }
    // The level caption has a parameter, so its raw term text is not what a label shows. The text
    // with INDEX filled in as 1 is added to the set as well, again only if German differs.
    const engine::TermParameters first{{"INDEX", "1"}};
    const std::string caption =
        engine::Localization::ApplyParameters(english.terms.at("LevelCaption"), first);
    if (caption != engine::Localization::ApplyParameters(
                       *L10n().TryGetTranslation("LevelCaption", "German"), first)) {
        englishOnly.insert(caption);
    }
    // Taken before the switch and used again after it, so both passes look at the same windows.
    const WindowsController::WindowList open = UI::GetVisibleStack();
    ASSERT_EQ(open.size(), 3U) << "the main, settings and language screens are open";
    size_t englishShown = 0;
    for (engine::Text* text : VisibleTexts(open)) {
        // Adds one for each label whose text is in the set and zero for the others.
        englishShown += englishOnly.count(text->text());
    }
    // Without enough English words at the start, finding none after the switch would prove
    // nothing.
    ASSERT_GE(englishShown, 8U) << "the screens show English words to begin with";

    driver.Click("LanguageWindow/Panel/List/German");  // no frame in between: at once
    const std::vector<engine::Text*> after = VisibleTexts(open);
    ASSERT_TRUE(UI::Controller().IsWindowVisible<SettingsWindow>());
    ASSERT_TRUE(UI::Controller().IsWindowVisible<MainWindow>());
    for (engine::Text* text : after) {
        EXPECT_EQ(englishOnly.count(text->text()), 0U)
            << text->gameObject().name() << " still shows \"" << text->text() << "\"";
        // A label with a LocalizedText must show exactly the current translation of its term with
        // its own parameters. One without it is only checked for leftover English.
        if (auto* localized = text->gameObject().GetComponent<LocalizedText>()) {
            EXPECT_EQ(text->text(),
                      L10n().GetTranslation(localized->Term(), localized->Parameters()));
        }
    }
    EXPECT_EQ(TextOf(std::string(kLanguageRow) + "/Name"), "Deutsch");
    EXPECT_EQ(driver.Get(std::string(kLanguageRow) + "/Flag")
                  .gameObject()
                  .GetComponent<engine::Image>()
                  ->sprite(),
              "Localization/Pictures/flag_de");
    // Nothing presses a close button here: choosing a language closes the language screen by
    // itself.
    Frames(30);
    EXPECT_FALSE(UI::Controller().IsWindowVisible<LanguageWindow>());
    EXPECT_EQ(Prefs().GetString(engine::Localization::kPreferenceKey), "German");
}

TEST_F(SettingsScreensTest, TheDropDownSetsTheLanguageAndRefusesAnOptionPastItsList) {
    Click(kSettingsButton);
    auto* change = driver.Get(kLanguageRow).gameObject().GetComponent<ChangeLanguage>();
    auto* dropdown = driver.Get(kLanguageRow).gameObject().GetComponent<engine::Dropdown>();
    ASSERT_NE(change, nullptr);
    // The options are the enabled languages in the same order, so the drop-down's value serves as
    // an index into either list.
    EXPECT_EQ(dropdown->options(), L10n().enabledLanguages());
    EXPECT_EQ(dropdown->options()[static_cast<size_t>(dropdown->value())], "English");

    // The position is looked up, so the test does not depend on the order of the languages. The
    // iterator difference is the index that OnValueChanged takes.
    const auto russian =
        std::find(dropdown->options().begin(), dropdown->options().end(), "Russian") -
        dropdown->options().begin();
    change->OnValueChanged(static_cast<int>(russian));
    EXPECT_EQ(L10n().currentLanguage(), "Russian");
    EXPECT_EQ(TextOf(std::string(kLanguageRow) + "/Name"), "Русский");
    EXPECT_EQ(dropdown->value(), russian);

    // A negative index is taken as the first option: -1 selects options()[0] and the value becomes
    // 0.
    change->OnValueChanged(-1);
    EXPECT_EQ(L10n().currentLanguage(), dropdown->options()[0]);
    EXPECT_EQ(dropdown->value(), 0);
    // The size is the first index past the end. The call has to throw before it changes anything,
    // so the language is still the first option afterwards.
    EXPECT_THROW(change->OnValueChanged(static_cast<int>(dropdown->options().size())),
                 std::out_of_range);
    EXPECT_EQ(L10n().currentLanguage(), dropdown->options()[0]);
}

TEST_F(SettingsScreensTest, BackOpensTheSettingsOnTheMainScreenAndClosesOneMenuAtATime) {
    // With only the main screen up, Back opens the settings; with a menu on top, the same action
    // closes that menu.
    Back();
    ASSERT_NE(dynamic_cast<SettingsWindow*>(Top()), nullptr);
    Click(kInformationButton);
    ASSERT_NE(dynamic_cast<GDPRWindow*>(Top()), nullptr);
    Back();
    Frames(30);
    EXPECT_NE(dynamic_cast<SettingsWindow*>(Top()), nullptr) << "only the top one closes";
    // This press also shows that the settings screen takes clicks again once the information
    // screen has closed.
    Click(kLanguageRow);
    ASSERT_NE(dynamic_cast<LanguageWindow*>(Top()), nullptr);
    Back();
    Frames(30);
    EXPECT_NE(dynamic_cast<SettingsWindow*>(Top()), nullptr);
    Back();
    Frames(30);
    EXPECT_NE(dynamic_cast<MainWindow*>(Top()), nullptr);
    // The information screen was opened and left through Back, which must not open either of its
    // pages.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(L10n().currentLanguage(), "English") << "leaving the language screen keeps it";

    // Not on the menus (the race has hidden the main screen): back does nothing.
    driver.Click("MainWindow/PlayButton");
    Frames(2);
    Back();
    EXPECT_FALSE(UI::Controller().IsWindowVisible<SettingsWindow>());
}

// The shipped resources the window framework needs, with a settings template that also has
// the optional ads and CCPA boxes (copies of its sound box).
class SettingsWithOptionalBoxes {
public:
    SettingsWithOptionalBoxes() {
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(VARNOLT_SOURCE_DIR) / "resources";
        // Copied into a temporary directory so that the edit below leaves the shipped template as
        // it is.
        for (const char* part : {"Main", "Localization", "UI"}) {
            fs::copy(shipped / part, dir.path() / part, fs::copy_options::recursive);
        }
        const fs::path file = dir.path() / "UI/Windows/SettingsWindow.json";
        // The temporary stream is closed at the end of this statement, before the same file is
        // opened for writing further down.
        nlohmann::json tpl = nlohmann::json::parse(std::ifstream(file));
        nlohmann::json& panel = tpl["children"][0];
        for (const auto& [row, field] : {std::pair{"AdsRow", "_adsBox"}, {"CcpaRow", "_ccpaBox"}}) {
            // New rows are appended at the end, so index 2 is still the sound row on the second
            // turn.
            std::string copy = panel["children"][2].dump();  // the sound row
            // Renames each mention inside the copied row, 8 being the length of "SoundRow":
            // "SoundRow/Box" becomes "AdsRow/Box". The search goes on from the replaced spot and
            // ends because neither new name contains the old one.
            for (size_t at = 0; (at = copy.find("SoundRow", at)) != std::string::npos;) {
                copy.replace(at, 8, row);
            }
            panel["children"].push_back(nlohmann::json::parse(copy));
            // Points the window component's field at the new box by its path below the window, for
            // example _adsBox at "Panel/AdsRow/Box".
            tpl["components"][1][field] = std::string("Panel/") + row + "/Box";
        }
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before a world reads it.
        std::ofstream(file) << tpl.dump(2);
    }
    // The options only name the temporary directory, so this object must outlive the GameWorld
    // built from them; the test declares it first for that reason.
    GameWorldOptions Options() const {
        GameWorldOptions options;
        options.resourcesDir = dir.path();
        return options;
    }

private:
    test_support::TempDir dir;
};

TEST(SettingsOptionalBoxesTest, TheCcpaBoxIsNeverShownAndTheAdsBoxIsOnAndChangesNothing) {
    const SettingsWithOptionalBoxes resources;
    // Built here and not through the fixture, whose world is fixed to the shipped resources and so
    // has no optional boxes.
    GameWorld game(resources.Options());
    engine::World& world = game.world();
    world.CreateScene("test");
    UI::Init();
    engine::UiDriver driver(world);
    SettingsWindow* settings = UI::ShowWindow<SettingsWindow>();
    world.Step(1.0F / 60);
    ASSERT_TRUE(driver.IsShown("SettingsWindow/Panel/SoundRow/Box"));

    EXPECT_FALSE(driver.IsShown("SettingsWindow/Panel/CcpaRow/Box"));
    auto boxes = std::vector<CheckBox*>{};
    // The CCPA box is not shown but has to be found, so the search takes in hidden boxes too.
    settings->gameObject().GetComponentsInChildren(boxes, true);
    // The box objects share the name "Box", so the row above them tells them apart.
    const auto ccpa = std::find_if(boxes.begin(), boxes.end(), [](CheckBox* b) {
        return b->transform().parent()->gameObject().name() == "CcpaRow";
    });
    // Must hold before the iterator is dereferenced below.
    ASSERT_NE(ccpa, boxes.end());
    EXPECT_FALSE((*ccpa)->IsChecked());
    EXPECT_FALSE((*ccpa)->IsInteractable());

    ASSERT_TRUE(driver.IsShown("SettingsWindow/Panel/AdsRow/Box/On"));
    const bool sound = PlayerSwitches::SoundIsActive();
    const bool vibration = PlayerSwitches::VibrationIsActive();
    // A switch that was never stored reads -1 and must still read -1 after the clicks, so writing
    // a default value would be noticed as well.
    const int soundStored = world.preferences().GetInt(SoundSwitches::SOUND_KEY, -1);
    const int vibrationStored = world.preferences().GetInt(SoundSwitches::VIBRATION_KEY, -1);
    // An odd number of clicks: if the ads box flipped one of the switches, two clicks would put it
    // back and hide the change, while three leave it changed.
    for (int click = 0; click < 3; ++click) {
        driver.Click("SettingsWindow/Panel/AdsRow/Box");
        world.Step(1.0F / 60);
    }
    EXPECT_EQ(PlayerSwitches::SoundIsActive(), sound);
    EXPECT_EQ(PlayerSwitches::VibrationIsActive(), vibration);
    EXPECT_EQ(world.preferences().GetInt(SoundSwitches::SOUND_KEY, -1), soundStored);
    EXPECT_EQ(world.preferences().GetInt(SoundSwitches::VIBRATION_KEY, -1), vibrationStored);
    EXPECT_TRUE(UI::Controller().IsWindowVisible<SettingsWindow>());
}

}  // namespace
}  // namespace game::test
