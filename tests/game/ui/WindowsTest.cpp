/*
 * Drives the window controller through the static UI calls and the pointer, then reads back the
 * visible stack, child order, background fade and log. The fixture supplies one controller, one
 * container and one background per test. Showing takes effect within the call, while closing and
 * fading need frames, so the tests step frames before checking those results. Where no step length
 * is given, a frame is a sixtieth of a second, and the frame counts are picked to land clearly
 * before or after a fade or animation ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/base/NullReferenceError.h"
#include "game/base/NullResourcesLoadException.h"
#include "game/ui/BackgroundController.h"
#include "game/ui/SafeArea.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using game::UI;
using uitest::AnimatedWindow;
using uitest::ArgWindow;
using uitest::DimWindow;
using uitest::FrontWindow;
using uitest::MidWindow;
using uitest::OtherWindow;
using uitest::PlainWindow;
using uitest::ThirdWindow;
using Strings = std::vector<std::string>;

// Both helpers read the same background object: one component keeps the progress of the fade, the
// other is the image whose alpha shows it. Comparing the two ties the internal progress to what is
// drawn.
class WindowsTest : public uitest::UiFixture {
protected:
    // The lookup result is dereferenced unchecked, so the background object has to carry this
    // component.
    game::BackgroundController& fader() {
        return *background().GetComponent<game::BackgroundController>();
    }
    engine::Image& dimmer() { return *background().GetComponent<engine::Image>(); }
};

// Hiding keeps the object and its fields, whereas closing discards it. The counter in the hooks
// tells the two apart.
TEST_F(WindowsTest, WindowsAreCreatedOncePerTypeReusedWhileHiddenAndFreshAfterClosing) {
    PlainWindow* first = controller().GetOrCreateWindow<PlainWindow>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(controller().GetOrCreateWindow<PlainWindow>(), first);
    EXPECT_EQ(first->name(), "PlainWindow");
    EXPECT_EQ(first->gameObject().parent(), &container());
    EXPECT_FALSE(first->IsVisible());  // created invisible
    // Initialisation belongs to creation, not to showing: it has run once before the first show,
    // and the second request did not repeat it.
    EXPECT_EQ(first->hooks.init, 1);

    UI::ShowWindow<PlainWindow>();
    // An arbitrary marker that one more show turns into 43. A window rebuilt after the hide would
    // have started from 0 again.
    first->hooks.showed = 42;  // state a screen keeps in its fields
    first->Hide();
    EXPECT_FALSE(controller().ThereIsNoHidingWindows());
    EXPECT_EQ(UI::ShowWindow<PlainWindow>(), first);  // hidden windows are reused as they are
    EXPECT_EQ(first->hooks.showed, 43);
    EXPECT_TRUE(controller().ThereIsNoHidingWindows());

    first->Close();
    // Close does not remove the window at once, so the lookup is made only after frames have
    // passed.
    Frames(2);
    EXPECT_EQ(controller().GetWindow<PlainWindow>(), nullptr);
    PlainWindow* fresh = controller().GetOrCreateWindow<PlainWindow>();
    ASSERT_NE(fresh, nullptr);
    // The counters identify a new object. Comparing with the old pointer would prove nothing,
    // because freed memory can be handed out again at the same address.
    EXPECT_EQ(fresh->hooks.showed, 0);
    EXPECT_EQ(fresh->hooks.init, 1);
}

// The stack is listed from back to front, so its last entry is the topmost window.
TEST_F(WindowsTest, EqualZOrderPutsTheLastShownInFrontAndSmallerZOrderFurtherForward) {
    UI::ShowWindow<PlainWindow>();
    UI::ShowWindow<OtherWindow>();
    EXPECT_EQ(StackNames(), (Strings{"PlainWindow", "OtherWindow"}));
    EXPECT_EQ(*controller().GetTopmostWindowName(), "OtherWindow");
    // The point asked for belongs to the rear window's button, yet the hit is the front window's
    // button. Input therefore follows the same order as the stack.
    EXPECT_EQ(driver.HitAt("PlainWindow/PlayButton"),
              &driver.Get("OtherWindow/PlayButton").gameObject());

    // Showing again counts as the latest showing: among windows of equal order, the one brought
    // back moves from the rear to the front.
    controller().GetWindow<PlainWindow>()->Hide();
    UI::ShowWindow<PlainWindow>();
    EXPECT_EQ(StackNames(), (Strings{"OtherWindow", "PlainWindow"}));
    EXPECT_EQ(driver.HitAt("OtherWindow/PlayButton"),
              &driver.Get("PlainWindow/PlayButton").gameObject());

    // The front window is shown first and still ends up ahead of the one shown after it, so the z
    // order outranks the order of showing.
    UI::ShowWindow<FrontWindow>();
    UI::ShowWindow<MidWindow>();
    EXPECT_EQ(StackNames(), (Strings{"OtherWindow", "PlainWindow", "MidWindow", "FrontWindow"}));
    // Child positions follow the stack, with position 0 left for the background.
    for (size_t i = 0; i < controller().GetVisibleStack().size(); ++i) {
        // With four windows, stack index 0 (OtherWindow) is child 1 and index 3 (FrontWindow) is
        // child 4.
        EXPECT_EQ(controller().GetVisibleStack()[i]->transform().GetSiblingIndex(),
                  static_cast<int>(i) + 1);
    }
    EXPECT_EQ(controller().ReportWindowStack(),
              "OtherWindow (uitest::OtherWindow), PlainWindow (uitest::PlainWindow), "
              "MidWindow (uitest::MidWindow), FrontWindow (uitest::FrontWindow)");
    EXPECT_TRUE(controller().IsWindowVisible<MidWindow>());
    // One visible type in the list is enough. ThirdWindow is never shown here, so a list with it
    // alone gives false.
    EXPECT_TRUE(controller().HasAnyOf({typeid(ThirdWindow), typeid(FrontWindow)}));
    EXPECT_FALSE(controller().HasAnyOf({typeid(ThirdWindow)}));

    UI::HideVisibleStack();
    // An empty stack has a text of its own in the report, while the topmost name comes back as an
    // empty optional and must be tested before it is dereferenced.
    EXPECT_EQ(controller().ReportWindowStack(), "EMPTY");
    EXPECT_FALSE(controller().GetTopmostWindowName().has_value());
}

TEST_F(WindowsTest, ThePlayerClicksAWindowsButtonThroughThePointer) {
    int clicks = 0;
    // The subscription sits on the button's own click event, so the count rises only if the
    // simulated pointer really reaches that button.
    UI::ShowWindow<PlainWindow>()
        ->transform()
        .Find("PlayButton")
        ->gameObject()
        .GetComponent<engine::Button>()
        ->onClick.Subscribe([&] { ++clicks; });
    driver.Click("PlainWindow/PlayButton");
    EXPECT_EQ(clicks, 1);
    // A window without pointer input lets nothing through to its buttons.
    controller().GetWindow<PlainWindow>()->SetMouseInteraction(false);
    driver.Click("PlainWindow/PlayButton");
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowsTest, BackgroundFadesInUnderTheTopmostWindowOnly) {
    // Without a window that wants it, the background image is disabled, not just transparent.
    EXPECT_FALSE(dimmer().enabled());
    DimWindow* dim = UI::ShowWindow<DimWindow>();
    // Twenty frames are about 0.33 s, longer than the 0.2 s fade, so the alpha checked next is the
    // final one.
    Frames(20);
    EXPECT_TRUE(dimmer().enabled());
    EXPECT_FLOAT_EQ(dimmer().color().a, 0.787F);
    // Directly behind the window, at its depth, reaching 100 units past the container.
    EXPECT_EQ(background().transform().GetSiblingIndex(), dim->transform().GetSiblingIndex() - 1);
    auto* rect = background().GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->offsetMin(), engine::Vec2(-100, -100));
    EXPECT_EQ(rect->offsetMax(), engine::Vec2(100, 100));
    EXPECT_EQ(rect->anchoredPosition3D(), engine::Vec3(0, 0, 0));

    // A window in front that does not want the background: it fades out, although the
    // window behind still wants it.
    UI::ShowWindow<PlainWindow>();
    Frames(20);
    // The end of a fade-out has two effects, both checked: alpha reaches zero and the image is
    // switched off again.
    EXPECT_FLOAT_EQ(dimmer().color().a, 0.0F);
    EXPECT_FALSE(dimmer().enabled());
}

// Resuming at one minus the progress of the broken-off fade keeps the alpha continuous. Starting
// the fade-in from zero would make the background flash.
TEST_F(WindowsTest, AFadeOutInterruptedAt30PercentResumesTheFadeInAt70Percent) {
    const float dt = 0.02F;  // a tenth of the fade per frame
    DimWindow* dim = UI::ShowWindow<DimWindow>();
    // Fifteen steps of 0.02 s make 0.3 s, so the 0.2 s fade-in has finished before the hide
    // begins.
    Frames(15, dt);
    dim->Hide();
    Frames(3, dt);
    EXPECT_TRUE(fader().hideInProgress());
    EXPECT_NEAR(fader().currentProgress(), 0.3F, 1e-4);
    const float alphaBefore = dimmer().color().a;
    // The fade-out is 30 percent done, so 70 percent of the full alpha is left: 0.787 * 0.7 is
    // about 0.551.
    EXPECT_NEAR(alphaBefore, 0.787F * 0.7F, 1e-4);

    UI::ShowWindow<DimWindow>();
    EXPECT_FALSE(fader().hideInProgress());
    EXPECT_TRUE(fader().showInProgress());
    EXPECT_NEAR(fader().currentProgress(), 0.7F, 1e-4);
    EXPECT_NEAR(dimmer().color().a, alphaBefore, 1e-4);  // no jump
    // The resumed fade starts at 0.7 and gains 0.1 a frame, so three frames finish it. A restart
    // from zero would only be at 0.3 by now.
    Frames(3, dt);
    EXPECT_FALSE(fader().showInProgress());
    EXPECT_FLOAT_EQ(dimmer().color().a, 0.787F);
}

TEST_F(WindowsTest, ClosingRaisesHideCloseAfterCloseInOrderThenDestroys) {
    PlainWindow* wnd = UI::ShowWindow<PlainWindow>();
    // The reference does not keep the object alive and turns false once it is destroyed, which
    // makes the destruction testable below.
    const engine::Ref<engine::GameObject> object(&wnd->gameObject());
    Strings events;
    wnd->OnHide.Subscribe([&](game::Window&) { events.push_back("hide"); });
    wnd->OnClose.Subscribe([&](game::Window& w) {
        // The added letter records whether the window already counts as closed when this event is
        // raised: "closed" if so, "close" if not.
        events.push_back(std::string("close") + (w.isClosed() ? "d" : ""));
    });
    wnd->OnAfterClose.Subscribe([&](game::Window&) { events.push_back("after"); });
    wnd->Close();
    wnd->Close();  // a second close while the first runs changes nothing
    // The hide event is raised inside the Close call itself. The other two wait for the next
    // frame, which leaves a gap in which the window is hidden but still exists.
    EXPECT_EQ(events, Strings{"hide"});
    Frame();
    EXPECT_EQ(events, (Strings{"hide", "closed", "after"}));
    EXPECT_FALSE(object);
    EXPECT_FALSE(controller().HasAnyVisible());

    // Closing a window that is already hidden: no second hide, the close events still come.
    OtherWindow* other = UI::ShowWindow<OtherWindow>();
    // Hidden before the subscriptions are made, so the counters see only what the later close
    // raises.
    other->Hide();
    int hides = 0;
    int afters = 0;
    other->OnHide.Subscribe([&](game::Window&) { ++hides; });
    other->OnAfterClose.Subscribe([&](game::Window&) { ++afters; });
    UI::CloseWindow<OtherWindow>();
    Frame();
    EXPECT_EQ(hides, 0);
    EXPECT_EQ(afters, 1);
    EXPECT_TRUE(controller().ThereIsNoHidingWindows());
}

// Showings wait in the order they were added, and each close that leaves nothing visible releases
// one of them, not the whole queue.
TEST_F(WindowsTest, QueueRunsOneShowingPerWindowClosedWhileNothingIsVisible) {
    controller().ShowAfter<PlainWindow>();  // nothing visible: shown at once
    EXPECT_TRUE(controller().IsWindowVisible<PlainWindow>());
    controller().ShowAfter<OtherWindow>();
    Strings actions;
    // The action gets the created window when its turn comes. It holds a reference to the local
    // list, which must live until the queue has run.
    controller().ShowAfter<ThirdWindow>([&](ThirdWindow& w) { actions.push_back(w.name()); });
    EXPECT_EQ(controller().queuedCount(), 2U);
    Frames(20);  // any fade started by the showing is over

    // Hiding the last window while showings wait keeps the background as it is.
    controller().GetWindow<PlainWindow>()->Hide();
    // Fading out here would be undone at once by the next queued window, so the hide leaves the
    // fade alone.
    EXPECT_FALSE(fader().hideInProgress());
    UI::CloseWindow<PlainWindow>();
    Frame();
    EXPECT_EQ(StackNames(), Strings{"OtherWindow"});
    // One close took the count from 2 to 1: the third window still waits although the queue was
    // not empty.
    EXPECT_EQ(controller().queuedCount(), 1U);

    UI::CloseWindow<OtherWindow>();
    Frame();
    EXPECT_EQ(StackNames(), Strings{"ThirdWindow"});
    // A single entry shows that the action ran exactly once, for the window it was queued with.
    EXPECT_EQ(actions, Strings{"ThirdWindow"});
    EXPECT_NE(std::find(logged.begin(), logged.end(), "ShowAfter invoke"), logged.end());
    EXPECT_EQ(controller().queuedCount(), 0U);
}

TEST_F(WindowsTest, ParameterWindowTakesNewArgumentsWhileVisibleWithoutReplayingShow) {
    int shows = 0;
    // Created ahead of the first show so that the subscription is in place to count it.
    ArgWindow* wnd = controller().GetOrCreateWindow<ArgWindow>();
    // The qualified name selects the event declared in the base window class, whatever the derived
    // class declares under the same name.
    wnd->game::Window::OnShow.Subscribe([&](game::Window&) { ++shows; });
    UI::ShowWindow<ArgWindow>(1);
    UI::ShowWindow<ArgWindow>(2);
    EXPECT_EQ(wnd->args, (std::vector<int>{1, 2}));
    // The second call delivers its argument, but the window was already visible, so the show event
    // is not raised again.
    EXPECT_EQ(shows, 1);
}

// Hiding an animated window only starts its close animation. It stays visible and registered until
// the animation reports its end, and the hide event and hook wait for that too.
TEST_F(WindowsTest, AnimatedWindowHidesWhenItsCloseAnimationReportsTheEnd) {
    AnimatedWindow* wnd = UI::ShowWindow<AnimatedWindow>();
    auto* animator = wnd->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->GetInteger(game::Window::AnimationInteger), 2);  // Left
    Frames(20);
    EXPECT_EQ(animator->currentStateName(), "Shown");

    int hides = 0;
    wnd->OnHide.Subscribe([&](game::Window&) { ++hides; });
    wnd->Hide();
    EXPECT_EQ(animator->GetInteger(game::Window::AnimationInteger), 3);  // Right
    // Clicks are cut off as soon as the hide starts, so a window that is still sliding out cannot
    // be pressed.
    EXPECT_FALSE(wnd->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    Frames(9);  // 0.15 s into the close animation
    EXPECT_TRUE(wnd->IsVisible());
    EXPECT_TRUE(controller().IsWindowVisible<AnimatedWindow>());
    wnd->Hide();  // restarts the close animation, with one pending completion
    Frames(9);
    // 18 frames, or 0.3 s, have passed since the first Hide but only 0.15 s since the second.
    // Still being visible shows that the first completion was dropped.
    EXPECT_TRUE(wnd->IsVisible());
    EXPECT_EQ(hides, 0);
    // This brings the restarted animation to 0.3 s, past its end. One hide event and one hook call
    // show that the two requests produced a single completion.
    Frames(9);
    EXPECT_FALSE(wnd->IsVisible());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(wnd->hooks.hidden, 1);
    EXPECT_FALSE(wnd->hasPendingAnimationComplete());

    // Close: destroyed only once the close animation has ended.
    UI::ShowWindow<AnimatedWindow>();
    Frames(20);
    const engine::Ref<game::Window> ref(wnd);
    wnd->Close();
    // Five frames are about 0.08 s, short of the end of the close animation. The fifteen after
    // them bring the total to about 0.33 s, which is past it.
    Frames(5);
    EXPECT_TRUE(ref);
    Frames(15);
    EXPECT_FALSE(ref);
}

TEST_F(WindowsTest, TemplateErrorsReachTheCaller) {
    try {
        controller().GetOrCreateWindow<uitest::BrokenWindow>();
        FAIL() << "expected an error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Window with Animator must have WindowAnimationSettings component.");
    }
    // It stays registered, active, never initialised, and without the controller's handlers.
    auto* broken = controller().GetOrCreateWindow<uitest::BrokenWindow>();
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->hooks.init, 0);
    EXPECT_TRUE(broken->gameObject().activeSelf());
    EXPECT_FALSE(controller().IsWindowVisible<uitest::BrokenWindow>());
    // Its animator has no settings to play: hiding or showing it again is a clear error.
    EXPECT_THROW(broken->Hide(), game::NullReferenceError);
    // Hide could not finish, so the object is switched off directly to give Show an inactive
    // window to start from.
    broken->gameObject().SetActive(false);
    EXPECT_THROW(broken->Show(), game::NullReferenceError);

    try {
        controller().GetOrCreateWindow<uitest::MissingWindow>();
        FAIL() << "expected an error";
    } catch (const game::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Asset is null, it cant be instantiated");
    }
    // Unlike the broken window above, a missing asset leaves nothing registered under its type.
    EXPECT_EQ(controller().GetWindow<uitest::MissingWindow>(), nullptr);
}

TEST_F(WindowsTest, WindowDestroyedBehindTheControllersBackIsReportedAsNone) {
    UI::ShowWindow<PlainWindow>();
    controller().CloseVisibleStack();
    Frame();
    // Clears earlier messages so that the count below covers this one request.
    logged.clear();
    // The first request after the destruction returns null instead of building a replacement, so a
    // caller has to check the result.
    EXPECT_EQ(controller().GetOrCreateWindow<PlainWindow>(), nullptr);
    EXPECT_EQ(logged.size(), 1U);
    EXPECT_NE(logged.front().find("Failed to create window TYPE={uitest::PlainWindow}"),
              std::string::npos);
    EXPECT_EQ(controller().GetWindow<PlainWindow>(), nullptr);
}

TEST_F(WindowsTest, ClickOnTheBackgroundClosesOnlyAWindowThatAllowsIt) {
    UI::ShowWindow<DimWindow>();
    Frames(15);
    // The dim window covers the middle; the corner of the screen is background.
    EXPECT_EQ(ui->Raycast({10, 10}), &background());
    driver.ClickAt({10, 10});
    // The click first has to close the window, and the close then needs a frame to take effect.
    Frames(2);
    EXPECT_EQ(controller().GetWindow<DimWindow>(), nullptr);
}

TEST_F(WindowsTest, WaitingRoutinesFollowTheWindowsLife) {
    bool waited = false;
    // The lambda captures nothing and takes its state as parameters. Parameters are kept in the
    // coroutine's frame, whereas captures would stay in the lambda object. The references still
    // need their targets to outlive the routine.
    auto waiter = [](game::WindowsController& c, bool& done) -> engine::Routine {
        co_await c.WaitForWindowThenWaitForClose<OtherWindow>();
        done = true;
    };
    UI::StartRoutine(waiter(controller(), waited));
    Frames(3);
    EXPECT_FALSE(waited);
    UI::ShowWindow<OtherWindow>();
    Frames(3);
    // Showing the window completes only the first half of the wait. The close ends the second.
    EXPECT_FALSE(waited);
    UI::CloseWindow<OtherWindow>();
    Frames(3);
    EXPECT_TRUE(waited);

    bool timedOut = false;
    auto timed = [](game::WindowsController& c, bool& done) -> engine::Routine {
        co_await c.WaitForWindowForTime<ThirdWindow>(0.1F);
        done = true;
    };
    UI::StartRoutine(timed(controller(), timedOut));
    // Five frames are about 0.083 s, under the 0.1 s limit, and two more make about 0.117 s. The
    // window is never shown, so only the time limit can end this wait.
    Frames(5);
    EXPECT_FALSE(timedOut);
    Frames(2);
    EXPECT_TRUE(timedOut);
}

TEST_F(WindowsTest, SafeAreaAnchorsThePanelToTheScreensSafeArea) {
    // The safe area leaves out 100 units at the bottom and 100 at the top of 2000, giving vertical
    // anchors of 100 / 2000 = 0.05 and 1900 / 2000 = 0.95. It spans the full width, hence 0 and 1.
    ui->SetScreen({1000, 2000, engine::Rect{0, 100, 1000, 1800}});
    engine::GameObject& panel =
        world.CreateGameObject("Panel", &controller().Canvas()->transform());
    panel.AddComponent<engine::RectTransform>();
    auto& safe = panel.AddComponent<game::SafeArea>();
    Frame();
    EXPECT_EQ(safe.LastSafeArea, (engine::Rect{0, 100, 1000, 1800}));
    auto* rt = panel.GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->anchorMin(), engine::Vec2(0, 0.05F));
    EXPECT_EQ(rt->anchorMax(), engine::Vec2(1, 0.95F));
}

// Works without the fixture, because it needs a world whose resources lack the controller
// template.
TEST(WindowsControllerTemplateTest, MissingControllerTemplateIsNotFound) {
    // The process id in the name keeps test processes that run side by side from sharing the
    // directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("varnolt-ui-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    game::GameWorldOptions options;
    options.resourcesDir = dir;
    game::GameWorld game(options);
    game.world().CreateScene("test");
    try {
        UI::Init();
        FAIL() << "expected an error";
    } catch (const game::NullResourcesLoadException& e) {
        EXPECT_STREQ(e.what(), "File Main/Windows not found.");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
