/*
 * Drives the check box, slider, skip button, tween and looping effects through a real world, with
 * pointer input from the driver and time advanced by explicit frames. Widgets are spawned from
 * templates under the canvas, subscribed to before their first frame, then acted on and checked
 * through their events, visible children and values. The slider tests share a fixture that
 * rebuilds one control from a list of states and collects the states it reports. Frame counts
 * matter throughout, since layout, handle display, gliding and effects are checked only after the
 * world has stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "game/base/Assets.h"
#include "game/base/NullReferenceError.h"
#include "game/ui/CheckBox.h"
#include "game/ui/SkipButton.h"
#include "game/ui/SliderControl.h"
#include "game/ui/Tween.h"
#include "game/ui/UiEffects.h"
#include "tests/game/ui/UiFixture.h"

namespace {

class WidgetsTest : public uitest::UiFixture {};
using game::UI;

TEST_F(WidgetsTest, CheckBoxFlipsOnClickAndSetStateIsQuiet) {
    auto* box = Spawn("UI/Widgets/CheckBox").GetComponent<game::CheckBox>();
    std::vector<bool> changes;
    // Subscribed before the first frame, so a report made at start would be recorded as well. The
    // single entry after the click shows that there was none.
    box->OnChangeState.Subscribe([&](bool on) { changes.push_back(on); });
    Frame();
    EXPECT_TRUE(driver.IsShown("CheckBox/On"));
    EXPECT_FALSE(driver.IsShown("CheckBox/Off"));

    driver.Click("CheckBox");
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_TRUE(driver.IsShown("CheckBox/Off"));
    auto* button = box->GetComponent<engine::Button>();
    // The button's target graphic follows the image that is shown, here the Off image after the
    // click.
    EXPECT_EQ(button->targetGraphic(), driver.Get("CheckBox/Off").GetComponent<engine::Image>());

    box->SetState(true);
    EXPECT_TRUE(driver.IsShown("CheckBox/On"));
    box->SetInteractable(false);
    driver.Click("CheckBox");
    EXPECT_TRUE(box->IsChecked());
    EXPECT_FALSE(button->interactable());
    // Still the one entry from the first click: neither SetState nor the click on the disabled box
    // added another.
    EXPECT_EQ(changes.size(), 1U);
}

class SliderControlTest : public uitest::UiFixture {
protected:
    // The base SetUp has to run first, because Spawn needs the canvas that UI::Init provides.
    void SetUp() override {
        UiFixture::SetUp();
        control = Spawn("UI/Widgets/SliderControl").GetComponent<game::SliderControl>();
        control->OnSelectedState.Subscribe([this](uint32_t s) { selected.push_back(s); });
        Frame();
    }
    void Build(const std::vector<uint32_t>& states) {
        control->SetControlStates(states);
        Frames(2);  // laid out, then measured
    }
    engine::Slider& slider() { return *control->slider(); }
    // Leaves the pointer down, so the caller must release it. The item's centre is in canvas
    // coordinates and is converted because the driver presses at screen points.
    void PressItem(int index) {
        const engine::Rect r =
            control->GetItem(index)->GetComponent<engine::RectTransform>()->canvasRect();
        driver.PressAt(controller().Canvas()->CanvasToScreenPoint(r.center()));
    }

    game::SliderControl* control = nullptr;
    std::vector<uint32_t> selected;
};

TEST_F(SliderControlTest, ItemsCirclesAndRangesFollowTheStates) {
    EXPECT_EQ(control->ItemsCount(), 0);
    EXPECT_FALSE(control->handle()->IsShowing());

    // Four states show the cap: three items, yet four circles and a slider running from 0 to 3.
    Build({7, 8, 9, 10});
    EXPECT_EQ(control->ItemsCount(), 3);                 // at most three items...
    EXPECT_EQ(control->circlesBackground().size(), 4U);  // ...but a circle per state
    EXPECT_FLOAT_EQ(slider().maxValue(), 3.0F);
    // Four circles 260 apart: the line joins the outer two; the slider is 217 wider.
    auto width = [](engine::GameObject& o) {
        return o.GetComponent<engine::RectTransform>()->rect().width;
    };
    // Four circles have three gaps, so 3 * 260 = 780, and 780 + 217 = 997 for the slider.
    EXPECT_FLOAT_EQ(width(*control->backgroundLine()), 780.0F);
    EXPECT_FLOAT_EQ(width(slider().gameObject()), 997.0F);

    struct Case {
        int items;
        int index;
        float lo, hi;
    };
    // Bounds lie halfway to the neighbouring items and are cut off at both ends. With three items
    // on a scale of 0 to 2, index 1 covers 0.5 to 1.5 and index 2 only 1.5 to 2.
    for (const Case& c :
         {Case{2, 0, 0, 0.5F}, Case{2, 1, 0.5F, 1}, Case{3, 1, 0.5F, 1.5F}, Case{3, 2, 1.5F, 2}}) {
        std::vector<uint32_t> states;
        for (int i = 0; i < c.items; ++i) {
            states.push_back(static_cast<uint32_t>(i));
        }
        // The same control is rebuilt for every row, so ranges must follow the latest states and
        // not the first ones.
        Build(states);
        const auto [lo, hi] = control->GetSliderValueRangeForItemIndex(c.index);
        EXPECT_FLOAT_EQ(lo, c.lo) << c.items << " items, index " << c.index;
        EXPECT_FLOAT_EQ(hi, c.hi) << c.items << " items, index " << c.index;
    }
    // A value exactly between two items belongs to the lower one; beyond the last, to none.
    EXPECT_EQ(control->GetDesiredActiveItemFromSliderValue(0.5F), control->GetItem(0));
    // The last row left three items at 0, 1 and 2, so 1.5 is a tie that goes down to item 1, while
    // 2.5 lies past the end.
    EXPECT_EQ(control->GetDesiredActiveItemFromSliderValue(1.5F), control->GetItem(1));
    EXPECT_EQ(control->GetDesiredActiveItemFromSliderValue(2.5F), nullptr);
    EXPECT_FLOAT_EQ(slider().maxValue(), 2.0F);
}

TEST_F(SliderControlTest, ItemsAndCirclesAreCopiesOfTheLiveTemplateChildren) {
    const engine::Transform& root = control->transform();
    engine::GameObject& itemTemplate = root.Find("ItemsPanel/Items/ItemTemplate")->gameObject();
    engine::GameObject& circle =
        root.Find("ItemsPanel/Background/CircleForegrounds/CircleTemplate")->gameObject();
    // Changed at run time: a copy of the live children shows it, a fresh template would not.
    itemTemplate.transform()
        .Find("ActiveItemImg")
        ->gameObject()
        .GetComponent<engine::Image>()
        ->SetSprite("fly_active");
    // An unusual size serves as a marker to look for on the copies.
    circle.GetComponent<engine::RectTransform>()->SetSizeDelta({80, 80});
    // Taken before the build, to show afterwards that no copy was left directly under the canvas.
    const int canvasChildren = controller().Canvas()->transform().childCount();

    Build({1, 2});
    EXPECT_EQ(controller().Canvas()->transform().childCount(), canvasChildren);
    // Templates stay hidden while their copies are active; otherwise the row would show one
    // element too many.
    EXPECT_FALSE(itemTemplate.activeSelf());
    EXPECT_FALSE(circle.activeSelf());
    for (int i = 0; i < control->ItemsCount(); ++i) {
        const engine::GameObject& item = control->GetItem(i)->gameObject();
        EXPECT_EQ(item.parent(), itemTemplate.parent());
        EXPECT_NE(&item, &itemTemplate);
        EXPECT_TRUE(item.activeSelf());
        EXPECT_EQ(control->GetItem(i)->ActiveSprite(), "fly_active");
    }
    const engine::Transform& foregrounds = *circle.transform().parent();
    // Stops the test unless children 1 and 2 exist. Child 0 is the template, so the loop below
    // starts at 1.
    ASSERT_EQ(foregrounds.childCount(), 3);  // the template and one copy per state
    for (int i = 1; i < 3; ++i) {
        const engine::GameObject& copy = foregrounds.GetChild(i).gameObject();
        EXPECT_TRUE(copy.activeSelf());
        EXPECT_EQ(copy.GetComponent<engine::RectTransform>()->sizeDelta(), engine::Vec2(80, 80));
    }
}

TEST_F(SliderControlTest, AFinishedItemCopiesWithItsItemComponent) {
    Build({1, 2});
    game::SliderItem& item = *control->GetItem(0);
    // Given a component, Create copies its whole object and returns the matching component on the
    // copy, here placed beside the original.
    game::SliderItem* copy = game::Assets::Create(&item, item.transform().parent());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &item);
    EXPECT_EQ(copy->gameObject().parent(), item.gameObject().parent());
    EXPECT_EQ(copy->ActiveSprite(), item.ActiveSprite());
}

TEST_F(SliderControlTest, PressingAnItemSelectsItAndShowsTheHandle) {
    Build({10, 20, 30});
    PressItem(1);
    // Released away from the item, so the selection cannot depend on letting go over it.
    driver.ReleaseAt({0, 0});
    EXPECT_EQ(selected, std::vector<uint32_t>{20});
    EXPECT_EQ(control->GetActiveItemIndex(), 1);
    EXPECT_FLOAT_EQ(slider().value(), 1.0F);  // the first selection puts the slider there
    Frame();
    EXPECT_TRUE(control->handle()->IsShowing());
    EXPECT_EQ(control->handle()->icon()->sprite(), "run_active");
    // The handle sits on the selected item.
    const engine::Vec2 handle =
        control->handle()->GetComponent<engine::RectTransform>()->canvasRect().center();
    const engine::Vec2 item =
        control->GetItem(1)->GetComponent<engine::RectTransform>()->canvasRect().center();
    EXPECT_NEAR(handle.x, item.x, 1e-3);

    // Pressing it again reports it again and changes nothing else.
    PressItem(0);
    // Moves the selection away, brings it back from code and empties the list, so that only the
    // click raised next can be recorded.
    driver.ReleaseAt({0, 0});
    control->SetActiveItemForState(20);
    selected.clear();
    control->GetItem(1)->OnClick.Raise(*control->GetItem(1));
    EXPECT_EQ(selected, std::vector<uint32_t>{20});
    EXPECT_EQ(control->GetActiveItemIndex(), 1);
}

TEST_F(SliderControlTest, DraggingTheHandleSelectsTheItemUnderTheValueAndReleaseGlides) {
    Build({10, 20, 30});
    control->SetActiveItemForState(20);
    // The handle has to be showing before it can be dragged, and it appears with a frame after the
    // selection.
    Frame();
    ASSERT_TRUE(control->handle()->IsShowing());
    EXPECT_TRUE(selected.empty());  // selecting from code reports nothing

    const std::string handle = "SliderControl/Slider/Handle Slide Area/Handle";
    // A quarter of the way along a scale of 0 to 2 gives 0.5. The final false keeps the pointer
    // down, so the handle still counts as pressed afterwards.
    driver.DragTo(handle, "SliderControl/Slider/Handle Slide Area", {0.25F, 0.5F}, 4, false);
    EXPECT_TRUE(control->handle()->HandleIsPressed);
    EXPECT_FLOAT_EQ(slider().value(), 0.5F);
    Frame();
    EXPECT_EQ(selected, std::vector<uint32_t>{10});  // 0.5 belongs to the lower item
    EXPECT_EQ(control->GetActiveItemIndex(), 0);
    driver.ReleaseAt(driver.ScreenPointOf(handle));
    EXPECT_FALSE(control->handle()->HandleIsPressed);

    // Released at 1.3 with item 1 selected: glides to 1 at 20 units per second.
    control->SetActiveItemForState(20);
    slider().SetValue(1.3F);
    // One step covers 20 * 0.01 = 0.2, taking 1.3 to 1.1.
    Frame(0.01F);
    EXPECT_NEAR(slider().value(), 1.1F, 1e-5);
    // Another full step would reach 0.9, so the glide has to stop exactly on the item's value
    // instead of overshooting.
    Frame(0.01F);
    EXPECT_FLOAT_EQ(slider().value(), 1.0F);
}

// Four states but only three items leave a stretch of the slider with no item. There the lookup
// gives null, whose state is 0, and because 0 is also a real state in this list, its item becomes
// the active one.
TEST_F(SliderControlTest, DraggingPastTheLastItemReportsStateZero) {
    Build({0, 5, 6, 7});
    control->SetActiveItemForState(6);
    Frame();
    // Marks the handle as held without a pointer. A handle that is not held would glide back
    // towards the selected item.
    control->handle()->HandleIsPressed = true;
    slider().SetValue(2.7F);
    Frame();
    EXPECT_EQ(selected, std::vector<uint32_t>{0});
    EXPECT_EQ(control->GetActiveItemIndex(), 0);  // the item of state 0
}

TEST_F(SliderControlTest, RebuildDropsTheSelectionAndDuplicatesAreRejected) {
    Build({1, 2});
    control->SetActiveItemForState(2);
    control->SetControlStates({3, 4, 5});
    Frames(2);
    EXPECT_EQ(control->ItemsCount(), 3);
    EXPECT_FALSE(control->HaveActiveItem());
    // States of the earlier build are forgotten, so looking one up gives null.
    EXPECT_EQ(control->GetButtonFromState(1), nullptr);
    // No button maps to 0, the same number a real state may have, so 0 alone does not tell the two
    // apart.
    EXPECT_EQ(control->GetStateFromButton(nullptr), 0U);
    // The first 1 is already built when the second is found to repeat it. The exception does not
    // roll that back, which leaves one item.
    EXPECT_THROW(control->SetControlStates({1, 1}), std::invalid_argument);
    EXPECT_EQ(control->ItemsCount(), 1);
    // The repeated state leaves no stray button behind in the items row.
    Frame();
    const engine::Transform& items = *control->transform().Find("ItemsPanel/Items");
    int shownItems = 0;
    for (int i = 0; i < items.childCount(); ++i) {
        // Counts active children only, because the hidden template lives in the same row.
        shownItems += items.GetChild(i).gameObject().activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shownItems, 1);
}

TEST_F(WidgetsTest, SkipButtonCallsItsHandlerAndFailsWithoutOne) {
    auto* skip = Spawn("UI/Widgets/SkipButton").GetComponent<game::SkipButton>();
    // Has to come before SetHandler, while there is still no handler to call.
    EXPECT_THROW(skip->OnClick(), game::NullReferenceError);
    int calls = 0;
    skip->SetHandler([&] { ++calls; });
    driver.Click("SkipButton/Button");
    EXPECT_EQ(calls, 1);
    skip->HideView();
    EXPECT_FALSE(driver.IsShown("SkipButton/Button"));
    skip->ShowView();
    EXPECT_EQ(skip->text()->text(), "No, thanks");
    EXPECT_TRUE(driver.IsShown("SkipButton/Button/Text"));
}

TEST_F(WidgetsTest, DoTweenStartsAtZeroAndEndsWithExactlyOne) {
    std::vector<float> values;
    UI::StartRoutine(game::Tween::DoTween(0.5F, [&](float v) { values.push_back(v); }));
    // 0.5 s at 1/60 s per frame is 30 steps, and the starting 0 makes 31 values. Forty frames
    // leave room to finish.
    Frames(40);
    ASSERT_GE(values.size(), 31U);
    EXPECT_EQ(values.front(), 0.0F);
    // One frame is 1/60 s of a 0.5 s tween, so progress is (1/60) / 0.5 = 1/30.
    EXPECT_NEAR(values[1], 1.0F / 30, 1e-4);
    EXPECT_EQ(values.back(), 1.0F);
    // The value before the last is still below 1, so the end is reported once and not repeated on
    // later frames.
    EXPECT_LT(values[values.size() - 2], 1.0F);
    for (size_t i = 1; i < values.size(); ++i) {
        EXPECT_GT(values[i], values[i - 1]);
    }

    values.clear();
    // A tween of no length skips the starting 0 and reports only the final 1.
    UI::StartRoutine(game::Tween::DoTween(0.0F, [&](float v) { values.push_back(v); }));
    Frames(2);
    EXPECT_EQ(values, std::vector<float>{1.0F});
}

TEST_F(WidgetsTest, PulseBeatsAndRotationTurnsFullyForEver) {
    engine::GameObject& icon = world.CreateGameObject("Icon", &controller().Canvas()->transform());
    auto& pulse = icon.AddComponent<game::UiEffectPulse>();
    // Set before the first frame, so the effect starts with these values. scaleTime covers both
    // directions: 0.4 s is 0.2 up and 0.2 down.
    pulse.scaleSize = 1.5F;
    pulse.scaleTime = 0.4F;
    pulse.scaleDelay = 0.2F;
    engine::GameObject& star = world.CreateGameObject("Star", &controller().Canvas()->transform());
    auto& rotate = star.AddComponent<game::UiEffectRotate>();
    rotate.loopTime = 0.6F;
    rotate.loopDelay = 0.0F;
    const float dt = 0.01F;

    // Beats of 0.6 s (0.2 rest, 0.2 up, 0.2 down): the scale along 1.2 s.
    std::vector<float> scale;
    // Sample i is taken after step i + 1, so scale[10] belongs to 0.11 s, inside the rest, and
    // scale[59] to 0.60 s, the end of the first beat.
    for (int i = 0; i < 100; ++i) {
        Frame(dt);
        scale.push_back(icon.transform().localScale().x);
    }
    // The upper bound is excluded: peak(0, 60) looks at samples 0 to 59.
    auto peak = [&](int from, int to) {
        return *std::max_element(scale.begin() + from, scale.begin() + to);
    };
    EXPECT_NEAR(scale[10], 1.0F, 1e-4);  // resting
    EXPECT_NEAR(peak(0, 60), 1.5F, 0.03F);
    EXPECT_NEAR(scale[59], 1.0F, 0.03F);      // the beat is over
    // The second peak comes at 0.6 + 0.2 + 0.2 = 1.0 s, just reached by the last sample. The scale
    // moves 0.5 / 20 = 0.025 per frame, so the tolerance allows for being about one frame off.
    EXPECT_NEAR(peak(60, 100), 1.5F, 0.03F);  // and comes again
    // Linear by default: halfway up is halfway between 1 and the peak.
    const auto up = std::find_if(scale.begin(), scale.end(), [](float s) { return s > 1.0F; });
    ASSERT_NE(up, scale.end());
    // Ten frames are half of the 0.2 s rise. The first sample above 1 may already be up to one
    // frame into it, so the value lies between 1.25 and 1.275.
    EXPECT_NEAR(*(up + 10), 1.25F, 0.03F);

    // 1.0 s of turning at 0.6 s per turn: 2/3 of the second turn, 240 degrees.
    const engine::Vec3 forward = star.transform().localRotation() * engine::Vec3(1, 0, 0);
    // atan2 answers between -180 and 180, so 240 degrees reads as -120.
    EXPECT_NEAR(std::atan2(forward.y, forward.x) * 180.0F / 3.14159265F, -120.0F, 2.0F);
    // A handle held by value, because the rotate reference must not be used once the star is
    // destroyed.
    const engine::Sequence turning = rotate.sequence();
    EXPECT_TRUE(turning.IsActive());

    world.Destroy(star);  // the effect ends with its object
    Frame();
    EXPECT_FALSE(turning.IsActive());
}

}  // namespace
