// The main screen: the play button by its action, the level caption, the switched-off shop
// and buff section.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ui/Graphic.h"
#include "game/base/Settings.h"
#include "game/ui/windows/MainWindow.h"
#include "game/ui/windows/buffs/BuffPresenter.h"
#include "tests/game/ui/windows/ScreensFixture.h"

namespace game::test {
namespace {

using MainWindowTest = ScreensTest;

// Drives the main screen through simulated pointer input and reads the outcome from the fake
// session's launch count, the window's visibility and its caption. Most tests share the screens'
// fixture, while the last one builds its own world on an edited copy of the resources, since the
// play button's action comes from the template.
std::string CaptionText(engine::UiDriver& driver) {
    return driver.Get("MainWindow/LevelCaption").gameObject().GetComponent<engine::Text>()->text();
}

TEST_F(MainWindowTest, AClickOnPlayHidesTheScreenAndLaunchesTheRace) {
    MainWindow* main = UI::ShowWindow<MainWindow>();
    // The press and release checks below hold only for this action, so the test stops if the
    // template says otherwise.
    ASSERT_EQ(main->PlayButtonAction(), EnumPlayButtonAction::ON_CLICK);
    Frames(1);
    driver.PointerDown("MainWindow/PlayButton");
    EXPECT_EQ(flow.launched, 0);  // a click fires on release
    driver.PointerUp("MainWindow/PlayButton");
    EXPECT_EQ(flow.launched, 1);
    EXPECT_FALSE(main->IsVisible());
    EXPECT_TRUE(UI::Controller().GetVisibleStack().empty());
}

TEST_F(MainWindowTest, TheCaptionShowsOneMoreThanTheCompletedLevelsOnEveryShow) {
    MainWindow* main = UI::ShowWindow<MainWindow>();
    EXPECT_EQ(CaptionText(driver), "Level 1");
    main->Hide();
    // Changed while the window is hidden, so the new caption of 4 + 1 = 5 shows that the text is
    // refreshed on show and not only on creation.
    flow.completed = 4;
    UI::ShowWindow<MainWindow>();
    EXPECT_EQ(UI::GetOrCreateWindow<MainWindow>(), main);  // the same instance, refreshed
    EXPECT_EQ(CaptionText(driver), "Level 5");
}

TEST_F(MainWindowTest, TheShopButtonFollowsTheBuildSettingAndNothingElseDoes) {
    UI::ShowWindow<MainWindow>();
    Frames(1);
    // Compared with the setting itself, so the test holds whichever way the build sets it.
    EXPECT_EQ(driver.IsShown("MainWindow/TopBar/ShopButton"), Settings::SHOP_ENABLE);
    EXPECT_TRUE(driver.IsShown("MainWindow/TopBar/SettingsButton"));
    EXPECT_TRUE(driver.IsShown("MainWindow/PlayButton"));
    driver.Click("MainWindow/TopBar/SettingsButton");  // the settings leave play reachable
    driver.Click("MainWindow/PlayButton");
    EXPECT_EQ(flow.launched, 1);
}

TEST_F(MainWindowTest, TheBuffButtonsAreShownOnlyWithTheBuffSection) {
    MainWindow* main = UI::ShowWindow<MainWindow>();
    ASSERT_NE(main->buffSection(), nullptr);
    ASSERT_EQ(main->buffSection()->Content().size(), 3U);
    for (const auto& presenter : main->buffSection()->Content()) {
        // activeSelf is the button's own flag, so the result does not depend on whether its
        // parents are active.
        EXPECT_EQ(presenter->gameObject().activeSelf(), Settings::BUFF_SECTION_ENABLE);
    }
}

// The shipped screen plays on click; a template that asks for ON_DOWN starts the race as the
// pointer goes down. The resources are copied so that the copy's template can say so.
class MainWindowOnDownTest : public ::testing::Test {
protected:
    static std::filesystem::path ResourcesWithPlayOnDown() {
        const std::filesystem::path source = std::string(VARNOLT_SOURCE_DIR) + "/resources";
        const std::filesystem::path copy =
            std::filesystem::temp_directory_path() / "varnolt-main-window-on-down";
        // The folder has a fixed name and may remain from an earlier run; without this, the copy
        // would fail on files that already exist.
        std::filesystem::remove_all(copy);
        std::filesystem::copy(source, copy, std::filesystem::copy_options::recursive);
        const std::filesystem::path file = copy / "UI/Windows/MainWindow.json";
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string json = text.str();
        const std::string from = "\"_playButtonAction\": \"ON_CLICK\"";
        const size_t at = json.find(from);
        // ASSERT macros return without a value, so they cannot be used in a function that returns
        // a path. If the text is not found, replace throws std::out_of_range.
        EXPECT_NE(at, std::string::npos);
        json.replace(at, from.size(), "\"_playButtonAction\": \"ON_DOWN\"");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a world loads it.
        std::ofstream(file) << json;
        return copy;
    }
    static GameWorldOptions Options() {
        GameWorldOptions options;
        options.resourcesDir = ResourcesWithPlayOnDown();
        return options;
    }

    // Built first, as the world reference below is taken from it; the template is therefore edited
    // before the game world reads its resources.
    GameWorld game{Options()};
    engine::World& world = game.world();
    FakeLevelFlow flow;
};

TEST_F(MainWindowOnDownTest, ThePressItselfStartsTheRaceWhereverThePointerIsReleased) {
    world.CreateScene("test");
    UI::Init();
    LevelFlow::Install(flow);
    MainWindow* main = UI::ShowWindow<MainWindow>();
    ASSERT_EQ(main->PlayButtonAction(), EnumPlayButtonAction::ON_DOWN);
    world.Step(1.0F / 60);
    engine::UiDriver driver(world);
    driver.PointerDown("MainWindow/PlayButton");
    EXPECT_EQ(flow.launched, 1);
    EXPECT_FALSE(main->IsVisible());
    // The release lands at a point chosen apart from the button, and the count must stay at 1.
    driver.ReleaseAt(engine::Vec2(1.0F, 1.0F));
    EXPECT_EQ(flow.launched, 1);
    LevelFlow::Uninstall(flow);
}

}  // namespace
}  // namespace game::test
