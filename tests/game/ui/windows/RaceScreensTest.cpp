// The race's screens: the action switcher and the progress bar.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/GameInput.h"
#include "engine/ui/Graphic.h"
#include "game/race/Character.h"
#include "game/ui/windows/LevelProgressWindow.h"
#include "game/ui/windows/SwitchWindow.h"
#include "tests/game/ui/windows/ScreensFixture.h"

namespace game::test {
namespace {

// Runs the race's two screens as a player would, by clicks on named buttons and submitted input
// actions, then reads the result from the racer and from the drawn elements. The switcher's
// fixture sets the racer to Flying before it shows the window, so a later Running can only come
// from showing it. One frame after that it samples a button's colour, and the colour checks
// compare with that sample. The progress test writes its values into flow and steps a frame before
// it reads positions, since the screen follows flow from frame to frame.
class SwitchWindowTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        character = &world.CreateGameObject("Player").AddComponent<Character>();
        character->SetAction(Character::Action::Flying);
        window = UI::ShowWindow<SwitchWindow>(*character);
        Frames(1);
        // Button 1 is not the current action at this point, so it still has the template's colour;
        // button 0 would give the green.
        startColor = ColorOf(1);
    }
    engine::Color ColorOf(size_t index) const {
        return window->ButtonAt(index)->gameObject().GetComponent<engine::Image>()->color();
    }
    // Only the button of index is green; the others keep the template's colour.
    void ExpectGreenOnly(size_t index) const {
        for (size_t i = 0; i < window->ButtonCount(); ++i) {
            EXPECT_EQ(ColorOf(i), i == index ? SwitchWindow::kCurrentColor : startColor) << i;
        }
    }

    Character* character = nullptr;
    SwitchWindow* window = nullptr;
    engine::Color startColor{0.0F};
};

TEST_F(SwitchWindowTest, TheRaceStartsRunningWithTheFirstButtonGreen) {
    EXPECT_EQ(window->character(), character);
    EXPECT_EQ(character->GetAction(), Character::Action::Running);
    EXPECT_NE(startColor, SwitchWindow::kCurrentColor);
    ExpectGreenOnly(0);
}

TEST_F(SwitchWindowTest, EachButtonSwitchesToItsActionAndTheCurrentOneStaysGreen) {
    driver.Click("SwitchWindow/Buttons/Swim");
    EXPECT_EQ(character->GetAction(), Character::Action::Swimming);
    ExpectGreenOnly(1);
    driver.Click("SwitchWindow/Buttons/Swim");  // the current action again
    EXPECT_EQ(character->GetAction(), Character::Action::Swimming);
    ExpectGreenOnly(1);
    driver.Click("SwitchWindow/Buttons/Fly");
    EXPECT_EQ(character->GetAction(), Character::Action::Flying);
    ExpectGreenOnly(2);
}

TEST_F(SwitchWindowTest, TheChoiceKeysPressTheButtonsOnlyWhileTheScreenIsShown) {
    auto* input = world.GetServer<engine::GameInput>();
    ASSERT_NE(input, nullptr);
    // The third choice stands for button index 2, Fly. The action is only submitted here and takes
    // effect in the frame that follows.
    input->Submit(engine::GameAction::Choice3);
    Frames(1);
    EXPECT_EQ(character->GetAction(), Character::Action::Flying);
    ExpectGreenOnly(2);

    window->Close();
    Frames(2);
    // Running is set by hand so that a key still heard by the closed screen would show up as
    // Swimming.
    character->SetAction(Character::Action::Running);
    input->Submit(engine::GameAction::Choice2);
    Frames(1);
    EXPECT_EQ(character->GetAction(), Character::Action::Running);
}

TEST_F(SwitchWindowTest, ANewRaceGetsAFreshScreenWithTheTemplatesColour) {
    driver.Click("SwitchWindow/Buttons/Fly");
    window->Close();
    Frames(2);
    auto& other = world.CreateGameObject("Player2").AddComponent<Character>();
    SwitchWindow* next = UI::ShowWindow<SwitchWindow>(other);
    ASSERT_NE(next, nullptr);
    Frames(1);
    // ExpectGreenOnly reads through this pointer, so it must move to the new screen first. The old
    // sample in startColor stays, which proves that button 2 did not bring its green along.
    window = next;
    EXPECT_EQ(other.GetAction(), Character::Action::Running);
    ExpectGreenOnly(0);
    driver.Click("SwitchWindow/Buttons/Swim");
    EXPECT_EQ(other.GetAction(), Character::Action::Swimming);
    EXPECT_EQ(character->GetAction(), Character::Action::Flying);  // the old racer is left alone
}

using LevelProgressWindowTest = ScreensTest;

TEST_F(LevelProgressWindowTest, TheMarksAndTheBarFollowTheProgressUnclamped) {
    LevelProgressWindow* window = UI::ShowWindow<LevelProgressWindow>();
    ASSERT_TRUE(window->IsActive());
    engine::RectTransform& player = driver.Get("LevelProgressWindow/Track/PlayerMark");
    engine::RectTransform& bot = driver.Get("LevelProgressWindow/Track/BotMark");
    engine::RectTransform& bar = driver.Get("LevelProgressWindow/Track/Bar");
    // The marks may move along the track only, so their heights are kept for comparison.
    const float playerY = player.anchoredPosition().y;
    const float botY = bot.anchoredPosition().y;

    flow.hasLevel = true;
    flow.player = 0.5F;
    flow.bot = 0.25F;
    Frames(1);
    // The whole track is 800 units: 0.5 gives 400 and 0.25 gives 200. The bar's width follows the
    // player, not the bot.
    EXPECT_FLOAT_EQ(player.anchoredPosition().x, 400.0F);
    EXPECT_FLOAT_EQ(bot.anchoredPosition().x, 200.0F);
    EXPECT_FLOAT_EQ(bar.rect().width, 400.0F);
    EXPECT_FLOAT_EQ(player.anchoredPosition().y, playerY);
    EXPECT_FLOAT_EQ(bot.anchoredPosition().y, botY);

    flow.player = 1.2F;  // past the finish
    Frames(1);
    // 1.2 times 800 is 960; a clamped value would stop at 800.
    EXPECT_FLOAT_EQ(player.anchoredPosition().x, 960.0F);
    EXPECT_FLOAT_EQ(bar.rect().width, 960.0F);
}

}  // namespace
}  // namespace game::test
