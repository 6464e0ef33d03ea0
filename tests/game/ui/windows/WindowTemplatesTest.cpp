// Every screen's template builds, binds its members and registers under its own type.

#include <gtest/gtest.h>

#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/JoystickWindow.h"
#include "game/ui/windows/LevelProgressWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/MainWindow.h"
#include "game/ui/windows/SliderControlWindow.h"
#include "game/ui/windows/SwitchWindow.h"
#include "game/ui/windows/TestPlayWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "tests/game/ui/windows/ScreensFixture.h"

namespace game::test {
namespace {

using WindowTemplatesTest = ScreensTest;

// The name is passed as text beside the type, so an object built under another window's name fails
// here even though the lookup returned something.
template <class T>
void ExpectCreated(const char* name) {
    T* window = UI::GetOrCreateWindow<T>();
    // The fatal form is needed because the next lines dereference the window. It leaves only this
    // helper, so the calls for the other types still run.
    ASSERT_NE(window, nullptr) << name;
    EXPECT_EQ(window->gameObject().name(), name);
    // Creating a window must not show it.
    EXPECT_FALSE(window->IsVisible()) << name;
}

TEST_F(WindowTemplatesTest, EveryScreenIsCreatedFromItsTemplate) {
    ExpectCreated<MainWindow>("MainWindow");
    ExpectCreated<LevelProgressWindow>("LevelProgressWindow");
    ExpectCreated<SwitchWindow>("SwitchWindow");
    ExpectCreated<WinWindow>("WinWindow");
    ExpectCreated<LoseWindow>("LoseWindow");
    ExpectCreated<CoinsCounterWindow>("CoinsCounterWindow");
    ExpectCreated<JoystickWindow>("JoystickWindow");
    ExpectCreated<SliderControlWindow>("SliderControlWindow");
    ExpectCreated<TestPlayWindow>("TestPlayWindow");
    // Asking again for types already created above, these lines look inside the window: a member
    // that is not null shows that it was bound, which the name check cannot tell.
    EXPECT_EQ(UI::GetOrCreateWindow<SwitchWindow>()->ButtonCount(), 3U);
    EXPECT_NE(UI::GetOrCreateWindow<WinWindow>()->RewardButtons(), nullptr);
    EXPECT_NE(UI::GetOrCreateWindow<WinWindow>()->LevelReward(), nullptr);
    EXPECT_NE(UI::GetOrCreateWindow<LoseWindow>()->RewardButtons(), nullptr);
    EXPECT_NE(UI::GetOrCreateWindow<SliderControlWindow>()->Control(), nullptr);
    EXPECT_NE(UI::GetOrCreateWindow<MainWindow>()->buffSection(), nullptr);
}

}  // namespace
}  // namespace game::test
