// The player's choices on the settings screens outlive the game: a whole game is started over
// a data directory, switched through the screens, quit, and started again.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/NullAudioServer.h"
#include "engine/core/World.h"
#include "engine/haptics/NullHapticsServer.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/core/G.h"
#include "game/core/GameSettings.h"
#include "game/core/GameWorld.h"
#include "game/sound/Sound.h"
#include "game/sound/Vibration.h"
#include "game/ui/UI.h"
#include "game/ui/windows/settings/SettingsWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrustedTimeServer.h"

namespace game::test {
namespace {

// Plays two whole game sessions over one data directory and checks that the second finds the
// choices made in the first. Start builds a GameWorld, steps it until start-up is done and the
// main screen shows, and then makes the driver that the clicks go through. Quit takes these down
// again, while the data directory and the time server belong to the fixture and outlast it. What
// the second session knows of the first therefore has to come from the stored data.
constexpr const char* kSoundBox = "SettingsWindow/Panel/SoundRow/Box";
constexpr const char* kVibrationBox = "SettingsWindow/Panel/VibrationRow/Box";

class SettingsRestartTest : public ::testing::Test {
protected:
    void Start() {
        GameWorldOptions options;
        options.resourcesDir = std::filesystem::path(VARNOLT_BINARY_DIR) / "resources";
        options.paths = engine::Paths::InDirectory(dataDir.path());
        options.deviceId = "settings-device";
        options.timeServer = time.Url();
        game = std::make_unique<GameWorld>(std::move(options));
        world().LoadScene("loading");
        // At most 120 steps of 1/60 s, two seconds of game time; the loop ends on the first frame
        // that finds start-up done.
        for (int i = 0; i < 120 && !StartedUp(); ++i) {
            Frames(1);
        }
        ASSERT_TRUE(StartedUp());
        ASSERT_TRUE(WaitFor("MainWindow/TopBar/SettingsButton"));
        driver = std::make_unique<engine::UiDriver>(world());
    }
    // The driver works on the world, so it goes first, and the world quits while its GameWorld
    // still exists. The reset leaves game null, which is how TearDown knows there is nothing left
    // to quit.
    void Quit() {
        driver.reset();
        world().Quit();
        game.reset();
    }
    void TearDown() override {
        if (game) {
            Quit();
        }
    }

    // Valid only between Start and Quit, because it dereferences game.
    engine::World& world() { return game->world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world().Step(1.0F / 60.0F);
        }
    }
    bool StartedUp() {
        G* root = world().FindObjectOfType<G>(true);
        return root != nullptr && root->StartUpDone();
    }
    // Looks through a driver of its own, since Start calls this before the shared one exists. It
    // gives up after 600 frames, ten seconds of game time, and the last look decides the result.
    bool WaitFor(const char* path) {
        engine::UiDriver look(world());
        for (int i = 0; i < 600 && !look.IsShown(path); ++i) {
            Frames(1);
        }
        return look.IsShown(path);
    }
    void Click(const std::string& path) {
        driver->Click(path);
        Frames(2);
    }
    void OpenSettings() {
        Click("MainWindow/TopBar/SettingsButton");
        ASSERT_TRUE(WaitFor(kSoundBox));
        Frames(1);
    }
    std::string TextOf(const std::string& path) {
        return driver->Get(path).gameObject().GetComponent<engine::Text>()->text();
    }

    // Members are destroyed from the last to the first, so the driver and the game go before the
    // time server and the directory they were given.
    test_support::TempDir dataDir;
    test_support::TrustedTimeServer time;
    std::unique_ptr<GameWorld> game;
    std::unique_ptr<engine::UiDriver> driver;
};

TEST_F(SettingsRestartTest, SwitchesAndLanguageChosenOnTheScreensHoldInTheNextGame) {
    Start();
    EXPECT_TRUE(GameSettings::SoundIsActive()) << "a first launch has sound on";
    OpenSettings();
    Click(kSoundBox);
    Click(kVibrationBox);
    EXPECT_FALSE(GameSettings::SoundIsActive());
    EXPECT_FALSE(GameSettings::VibrationIsActive());
    EXPECT_TRUE(Sound::IsMuted());
    Click("SettingsWindow/Panel/LanguageRow/Language");
    ASSERT_TRUE(WaitFor("LanguageWindow/Panel/List/Russian"));
    Frames(1);
    Click("LanguageWindow/Panel/List/Russian");
    EXPECT_EQ(TextOf("SettingsWindow/Panel/Title"), "Настройки");
    Quit();

    Start();
    EXPECT_FALSE(GameSettings::SoundIsActive());
    EXPECT_FALSE(GameSettings::VibrationIsActive());
    EXPECT_TRUE(Sound::IsMuted());
    // Read before any click in this session, so the Russian text can only come from the stored
    // language.
    EXPECT_EQ(TextOf("MainWindow/PlayButton/Text"), "Играть");
    auto& mixer = dynamic_cast<engine::NullAudioServer&>(game->audio());
    auto& haptics = dynamic_cast<engine::NullHapticsServer&>(game->haptics());

    OpenSettings();
    EXPECT_TRUE(driver->IsShown(std::string(kSoundBox) + "/Off"));
    EXPECT_TRUE(driver->IsShown(std::string(kVibrationBox) + "/Off"));
    EXPECT_EQ(TextOf("SettingsWindow/Panel/LanguageRow/Language/Name"), "Русский");
    Click("SettingsWindow/Panel/CloseButton");
    Frames(30);

    // A muted game plays its sounds (a race's, a coin's) but none of them is heard.
    Click("MainWindow/PlayButton");
    Frames(300);
    Sound::Play("coins_collect");
    Vibration::VibrateHeavy();
    // Without this an empty list would pass the loop below without checking a single clip.
    ASSERT_FALSE(mixer.played().empty());
    for (const engine::PlayedClip& clip : mixer.played()) {
        EXPECT_FLOAT_EQ(clip.audibleVolume, 0.0F) << clip.clip;
    }
    EXPECT_TRUE(haptics.played().empty());
}

}  // namespace
}  // namespace game::test
