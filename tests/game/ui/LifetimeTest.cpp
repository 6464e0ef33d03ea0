// Widgets and windows when what they use goes away: a subscriber destroyed before the object it
// listens to, a missing child, a second world living beside the first.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MissingReferenceError.h"
#include "engine/ui/Selectable.h"
#include "game/ui/BackgroundController.h"
#include "game/ui/CheckBox.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SkipButton.h"
#include "game/ui/SliderHandle.h"
#include "game/ui/SliderItem.h"
#include "game/ui/Tween.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using game::UI;

class LifetimeTest : public uitest::UiFixture {
protected:
    // A second world built like the fixture's, made while the fixture's lives: the newest, so
    // that the facades would reach it if they read the newest world.
    struct SecondWorld {
        explicit SecondWorld(const std::filesystem::path& dir) : game(OptionsFor(dir)) {
            RegisterTestWindows(game.registry());
            world.CreateScene("test");
        }
        game::GameWorld game;
        engine::World& world = game.world();
    };
};

TEST_F(LifetimeTest, ADestroyedCheckBoxIsNoLongerCalledByTheButtonThatOutlivesIt) {
    engine::GameObject& object = Spawn("UI/Widgets/CheckBox");
    auto* box = object.GetComponent<game::CheckBox>();
    auto* button = object.GetComponent<engine::Button>();
    Frame();  // the check box subscribes when it starts
    const size_t listening = button->onClick.Count();
    ASSERT_GE(listening, 1U);

    world.Destroy(*box);
    Frame();
    EXPECT_EQ(button->onClick.Count(), listening - 1);
    driver.Click("CheckBox");  // would reach the freed check box
    Frame();
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(LifetimeTest, AStoppedWaitForACloseLeavesNoEntryOnTheWindow) {
    auto* wnd = UI::ShowWindow<uitest::PlainWindow>();
    const size_t listening = wnd->OnAfterClose.Count();
    const engine::RoutineHandle wait =
        UI::StartRoutine(controller().WaitForWindowClose<uitest::PlainWindow>());
    EXPECT_EQ(wnd->OnAfterClose.Count(), listening + 1);
    controller().StopRoutine(wait);
    EXPECT_EQ(wnd->OnAfterClose.Count(), listening);
}

struct MissingChildCase {
    std::string name;
    std::function<void(engine::GameObject&)> firstUse;
    std::string missing;
};

class MissingChildTest : public LifetimeTest,
                         public ::testing::WithParamInterface<MissingChildCase> {};

// Each widget on an object without its children: the first use raises the missing-reference
// error for the member that stayed empty.
TEST_P(MissingChildTest, TheFirstUseRaisesTheMissingReferenceError) {
    engine::GameObject& object = world.CreateGameObject(GetParam().name);
    try {
        GetParam().firstUse(object);
        FAIL() << "expected a MissingReferenceError";
    } catch (const engine::MissingReferenceError& e) {
        EXPECT_EQ(std::string(e.what()), "The " + GetParam().missing + " reference is not set");
    }
}

template <class T>
std::function<void(engine::GameObject&)> Use(std::function<void(T&)> use) {
    return [use](engine::GameObject& object) { use(object.AddComponent<T>()); };
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, MissingChildTest,
    ::testing::Values(
        MissingChildCase{"CheckBox",
                         Use<game::CheckBox>([](game::CheckBox& c) { c.SetState(true); }),
                         "engine::Image"},
        MissingChildCase{"SkipButton",
                         Use<game::SkipButton>([](game::SkipButton& s) { s.ShowView(); }),
                         "engine::Button"},
        MissingChildCase{"SliderItem",
                         Use<game::SliderItem>([](game::SliderItem& i) { i.SetActiveState(true); }),
                         "engine::Image"},
        MissingChildCase{"SliderHandle", Use<game::SliderHandle>([](game::SliderHandle& h) {
                             h.SetHandleSprite("knob");
                         }),
                         "engine::Image"},
        MissingChildCase{
            "BackgroundController",
            Use<game::BackgroundController>([](game::BackgroundController& b) { b.Init(); }),
            "engine::Image"},
        MissingChildCase{"SafeArea", Use<game::SafeArea>([](game::SafeArea& s) {
                             s.ApplySafeArea(engine::Rect{0.0F, 0.0F, 10.0F, 10.0F});
                         }),
                         "engine::RectTransform"}),
    [](const ::testing::TestParamInfo<MissingChildCase>& info) { return info.param.name; });

TEST_F(LifetimeTest, EachWorldHasItsOwnWindowController) {
    game::WindowsController& outer = controller();
    {
        SecondWorld second(dir);
        EXPECT_FALSE(UI::HasController());
        UI::Init();
        game::WindowsController& inner = controller();
        EXPECT_NE(&inner, &outer);
        EXPECT_EQ(&inner.world(), &second.world);
        UI::ShowWindow<uitest::PlainWindow>();
        EXPECT_EQ(inner.GetVisibleStack().size(), 1U);
        EXPECT_TRUE(outer.GetVisibleStack().empty());
    }
    EXPECT_EQ(&controller(), &outer);
    EXPECT_EQ(UI::Canvas(), outer.Canvas());
    UI::ShowWindow<uitest::OtherWindow>();
    EXPECT_EQ(StackNames(), std::vector<std::string>{"OtherWindow"});
}

TEST_F(LifetimeTest, DoTweenCountsTheFramesOfTheWorldThatRunsIt) {
    std::vector<float> values;
    UI::StartRoutine(game::Tween::DoTween(0.04F, [&](float v) { values.push_back(v); }));
    SecondWorld idle(dir);  // newer, and never stepped: its frames last no time
    Frames(5);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 1.0F);
    EXPECT_EQ(values.size(), 4U);  // 0 and two steps of 1/60 s below 0.04 s, then 1
}

}  // namespace
