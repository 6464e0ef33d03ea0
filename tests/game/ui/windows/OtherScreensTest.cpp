// The screens the level flow does not open (the joystick, the state slider, the developer
// window and hotkey), the coin counter and the multiplier's countdown.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "game/persist/Save.h"
#include "game/sdk/Ads.h"
#include "game/ui/windows/CheatsHotkeys.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/DeveloperAdsSDK.h"
#include "game/ui/windows/JoystickWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/MainWindow.h"
#include "game/ui/windows/SliderControlWindow.h"
#include "game/ui/windows/TestPlayWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "tests/game/ui/windows/ScreensFixture.h"

namespace game::test {
namespace {

using OtherScreensTest = ScreensTest;

// Opens windows through the UI facade, drives them with simulated input and stepped frames, and
// reads back their state, the inventory and the visible windows. Changes that take time are
// checked by running a known number of frames between readings. Inventory and ads are reached
// through process-wide facades, so a test that adds something takes it out again or installs what
// it needs first. The last test opens no window: it reads the window templates as JSON and looks
// their terms up in the shipped translations.
TEST_F(OtherScreensTest, CheatsHotkeysRemovesItselfAtOnce) {
    engine::GameObject& holder = world.CreateGameObject("Cheats");
    holder.AddComponent<CheatsHotkeys>();
    Frames(1);
    EXPECT_EQ(holder.GetComponent<CheatsHotkeys>(), nullptr);
}

TEST_F(OtherScreensTest, TheHotkeyHidesTheVisibleWindowsAndBringsThemBack) {
    MainWindow* main = UI::ShowWindow<MainWindow>();
    CoinsCounterWindow* counter = UI::ShowWindow<CoinsCounterWindow>();
    CheatsHotkeys hotkeys;  // driven by hand: in the scene it is gone before a key is read
    hotkeys.Toggle();
    EXPECT_FALSE(main->IsVisible());
    EXPECT_FALSE(counter->IsVisible());
    EXPECT_EQ(hotkeys.windows.size(), 2U);
    hotkeys.Toggle();
    EXPECT_TRUE(main->IsVisible());
    EXPECT_TRUE(counter->IsVisible());
    EXPECT_TRUE(hotkeys.windows.empty());

    // Remembered windows are dropped when others are visible by the time of the next press.
    hotkeys.Toggle();
    // The two windows are still hidden and remembered here. With another window now visible, the
    // next press forgets them instead of bringing them back, and it remembers nothing new.
    UI::ShowWindow<LoseWindow>();
    hotkeys.Toggle();
    EXPECT_FALSE(main->IsVisible());
    EXPECT_TRUE(hotkeys.windows.empty());
}

TEST_F(OtherScreensTest, TheJoystickHidesItsTutorialOnTheFirstPress) {
    JoystickWindow* window = UI::ShowWindow<JoystickWindow>();
    Frames(1);
    ASSERT_TRUE(window->TutorialShown());
    EXPECT_FALSE(window->Joystick()->IsPressed());
    driver.PointerDown("JoystickWindow/Joystick");
    EXPECT_FALSE(window->TutorialShown());
    EXPECT_TRUE(window->Joystick()->IsPressed());
    driver.PointerUp("JoystickWindow/Joystick");
    EXPECT_FALSE(window->Joystick()->IsPressed());
    // Releasing must also reset the direction, or the last push would go on steering.
    EXPECT_EQ(window->Joystick()->Direction(), engine::Vec2(0.0F));
}

TEST_F(OtherScreensTest, TheSliderScreenReportsAChosenStateAsAButtonClick) {
    // Two states are passed in, so the control must build two items.
    SliderControlWindow* window = UI::ShowWindow<SliderControlWindow>(std::vector<uint32_t>{4, 7});
    EXPECT_EQ(window->ZOrder(), 4);
    int clicks = 0;
    window->OnButtonClick.Subscribe([&] { ++clicks; });
    Frames(2);
    ASSERT_EQ(window->Control()->ItemsCount(), 2);
    // The press needs a screen point, so the centre of the second item is taken in canvas space
    // and converted.
    const engine::Rect item =
        window->Control()->GetItem(1)->GetComponent<engine::RectTransform>()->canvasRect();
    driver.PressAt(UI::Canvas()->CanvasToScreenPoint(item.center()));
    EXPECT_EQ(clicks, 1);
    window->Hide();
    // Raises the control's event directly, because a hidden window can't be pressed. The count
    // staying at 1 shows that the window no longer passes the event on.
    window->Control()->OnSelectedState.Raise(7U);
    EXPECT_EQ(clicks, 1);  // unsubscribed when hidden
}

TEST_F(OtherScreensTest, TheTestWindowClosesItselfAndOpensTheResultScreens) {
    UI::ShowWindow<TestPlayWindow>();
    Frames(1);
    driver.Click("TestPlayWindow/Panel/Lose");
    EXPECT_TRUE(UI::Controller().IsWindowVisible<LoseWindow>());
    Frames(2);
    // No instance is found any more, so the window was removed and not merely hidden.
    EXPECT_EQ(UI::Controller().GetWindow<TestPlayWindow>(), nullptr);

    // Clears the result screen, so the test window opened next is not shown on top of it.
    UI::HideVisibleStack();
    UI::ShowWindow<TestPlayWindow>();
    Frames(1);
    Inventory& inventory = Save::Inventory();
    inventory.AddConsumableItem(EnumConsumable::KEY, 5);
    driver.Click("TestPlayWindow/Panel/Chests");
    EXPECT_EQ(inventory.GetConsumableItemAmount(EnumConsumable::KEY), 3U);
    // Takes out the 3 keys left of the 5 added, as the inventory is shared with the tests that
    // follow.
    inventory.RemoveConsumableItem(EnumConsumable::KEY, 3);
}

TEST_F(OtherScreensTest, TheCounterCountsToTheNewAmountAndAnInactiveOneSetsItAtOnce) {
    CoinsCounterWindow* counter = UI::GetOrCreateWindow<CoinsCounterWindow>();
    EXPECT_EQ(counter->ZOrder(), -4);
    flow.earned = 40;
    counter->SyncCoinsCounter(SyncCoinsTextType::SESSION, false);  // not shown: at once
    EXPECT_EQ(counter->CoinsLabel()->text(), "40");
    // A value outside the enum's named ones yields 0 and no error.
    EXPECT_EQ(CoinsCounterWindow::GetCoinsCount(static_cast<SyncCoinsTextType>(5)), 0);

    counter->Show();
    // Read before the count starts, since the label's size changes while counting and must return
    // to this.
    const int fontSize = counter->CoinsLabel()->fontSize();
    flow.earned = 100;
    counter->SyncCoinsCounter(SyncCoinsTextType::SESSION, false);
    // At 60 frames a second this is a quarter of a second, in the middle of the count from 40 to
    // 100. The half second below is enough to end it.
    Frames(15);
    const int midway = std::stoi(counter->CoinsLabel()->text());
    EXPECT_GT(midway, 40);
    EXPECT_LT(midway, 100);
    Seconds(0.5F);
    EXPECT_EQ(counter->CoinsLabel()->text(), "100");
    EXPECT_EQ(counter->CoinsLabel()->fontSize(), fontSize);  // the bump went and came back
}

TEST_F(OtherScreensTest, TheMultiplierCountsDownFromFiveAndRestsAtTwo) {
    Ads::UseSDK(std::make_unique<DeveloperAdsSDK>());
    Ads::Init();
    WinWindow* win = UI::ShowWindow<WinWindow>();
    // Returns an empty string while the label can't be found, and the loop below skips those
    // frames.
    const auto label = [&]() -> std::string {
        engine::RectTransform* power =
            driver.Find("WinWindow/Panel/RewardButtons/RewardButton/Power");
        return power != nullptr ? power->gameObject().GetComponent<engine::Text>()->text() : "";
    };
    std::vector<std::string> shown;
    std::vector<int64_t> changedAt;
    // Runs 720 frames, or 12 seconds. The countdown takes about 200 of them after the first label,
    // so the rest shows that it stays at x2 and does not start again.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Frames(1);
        // Stores a label only when it differs from the last one stored, together with its frame,
        // so the gaps between entries are the lengths of the steps.
        if (const std::string now = label();
            !now.empty() && (shown.empty() || shown.back() != now)) {
            shown.push_back(now);
            changedAt.push_back(frame);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"x5", "x4", "x3", "x2"}));
    // Guards the indexing below. The first gap is 20 frames of wait plus 60 of countdown, hence
    // 80; the later gaps are 60, each with 2 frames of tolerance.
    ASSERT_EQ(changedAt.size(), 4U);
    // A third of a second's wait before the first fill, then one second a step.
    EXPECT_NEAR(static_cast<double>(changedAt[1] - changedAt[0]), 80.0, 2.0);
    EXPECT_NEAR(static_cast<double>(changedAt[2] - changedAt[1]), 60.0, 2.0);
    EXPECT_NEAR(static_cast<double>(changedAt[3] - changedAt[2]), 60.0, 2.0);
    EXPECT_EQ(win->RewardButtons()->Power(), 2);
}

// Every term a window template names is translated in every shipped language.
TEST(WindowTemplateTerms, EveryLocalisedLabelHasItsTermInEveryLanguage) {
    const std::filesystem::path root = std::string(VARNOLT_SOURCE_DIR) + "/resources";
    std::set<std::string> terms;
    // A lambda can't name itself, so it receives itself as self in order to walk down the
    // children. Nodes without components or children count as having empty lists.
    const auto collect = [&](const nlohmann::json& node, const auto& self) -> void {
        for (const auto& component : node.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "LocalizedText") {
                // at() throws when the term is absent, so a localised label without one fails the
                // test instead of being skipped.
                terms.insert(component.at("_term").get<std::string>());
            }
        }
        for (const auto& child : node.value("children", nlohmann::json::array())) {
            self(child, self);
        }
    };
    // Reads only the files directly in this directory, not those in subdirectories, and each must
    // be valid JSON because parse throws otherwise.
    for (const auto& file : std::filesystem::directory_iterator(root / "UI/Windows")) {
        collect(nlohmann::json::parse(std::ifstream(file.path())), collect);
    }
    // Proves that the walk found terms. With an empty set the loops below would check nothing and
    // still pass.
    ASSERT_TRUE(terms.contains("LevelCaption"));
    engine::Localization l10n(root / "Localization", "Localization/Pictures", nullptr);
    l10n.LoadSources();
    // Fixes the number of languages, so one that fails to load is noticed. Shipping another means
    // changing this number.
    ASSERT_EQ(l10n.languages().size(), 3U);
    for (const std::string& language : l10n.languages()) {
        for (const std::string& term : terms) {
            // EXPECT lets the loops go on, so one run lists every missing pair of language and
            // term.
            EXPECT_TRUE(l10n.TryGetTranslation(term, language).has_value())
                << language << ": " << term;
        }
    }
}

}  // namespace
}  // namespace game::test
