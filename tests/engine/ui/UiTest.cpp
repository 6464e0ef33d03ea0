#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiServer.h"
#include "engine/ui/testing/UiDriver.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

// Records every pointer event that reaches its object, in order, into a shared log.
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(name() + ":" + what); }
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Note("begin"); }
    void OnDrag(engine::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Note("end"); }
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("test");
        server = &world.AddServer(std::make_unique<engine::UiServer>(world));
        // A screen twice the reference size: canvas units are half a pixel.
        server->SetScreen({2160, 3840, Rect{0, 0, 2160, 3840}});
        GameObject& root = world.CreateGameObject("Canvas");
        canvas = &root.AddComponent<engine::Canvas>();
        root.AddComponent<RectTransform>();
    }

    // A child rectangle of size at pos (anchored at the parent's centre), with an image.
    RectTransform& Box(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size,
                       bool image = true) {
        GameObject& o = world.CreateGameObject(name, &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        if (image) {
            o.AddComponent<engine::Image>();
        }
        return rt;
    }
    Recorder& Record(GameObject& o) {
        auto& r = o.AddComponent<Recorder>();
        r.log = &log;
        return r;
    }
    GameObject& root() { return canvas->gameObject(); }

    engine::World world;
    engine::UiServer* server = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::UiDriver driver{world};
    std::vector<std::string> log;
};

TEST_F(UiTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0F);
    EXPECT_EQ(canvas->size(), Vec2(1080, 1920));
    // A wider screen: halfway (in log terms) between matching width and height.
    server->SetScreen({1080 * 4, 1920, Rect{}});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0F);
    canvas->SetMatchWidthOrHeight(1.0F);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0F);
}

TEST_F(UiTest, RectsFollowAnchorsPivotOffsetsAndScale) {
    RectTransform& panel = Box("Panel", root(), {0, 0}, {0, 0});
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 1});
    panel.SetOffsetMin({-100, -100});
    panel.SetOffsetMax({100, 100});
    EXPECT_EQ(panel.canvasRect(), (Rect{-100, -100, 1280, 2120}));
    EXPECT_EQ(panel.offsetMin(), Vec2(-100, -100));
    EXPECT_EQ(panel.offsetMax(), Vec2(100, 100));

    RectTransform& corner = Box("Corner", panel.gameObject(), {10, 20}, {50, 40});
    corner.SetAnchorMin({1, 0});
    corner.SetAnchorMax({1, 0});
    corner.SetPivot({1, 0});
    // The pivot (lower right) sits 10 right and 20 up from the panel's lower-right corner.
    EXPECT_EQ(corner.canvasRect(), (Rect{1180 - 50 + 10, -100 + 20, 50, 40}));

    panel.transform().SetLocalScale({0.5F, 0.5F, 1});
    // Scaled about the panel's centre (its pivot), the child along with it.
    EXPECT_EQ(panel.canvasRect(), (Rect{220, 430, 640, 1060}));
    EXPECT_EQ(corner.canvasRect(), (Rect{860 - 25 + 5, 430 + 10, 25, 20}));

    corner.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 70);
    EXPECT_FLOAT_EQ(corner.rect().width, 70);
    EXPECT_EQ(corner.anchoredPosition3D(), engine::Vec3(10, 20, 0));
    corner.SetAnchoredPosition3D({1, 2, -4});
    EXPECT_EQ(corner.transform().localPosition().z, -4);
}

TEST_F(UiTest, PressGoesToTheFrontMostHitInDrawOrder) {
    RectTransform& back = Box("Back", root(), {0, 0}, {400, 400});
    RectTransform& front = Box("Front", root(), {100, 0}, {400, 400});
    RectTransform& child = Box("Child", back.gameObject(), {-150, 0}, {50, 50});
    Record(back.gameObject());
    Record(front.gameObject());
    Record(child.gameObject());

    // Where the boxes overlap, the later sibling is in front.
    driver.ClickAt(canvas->CanvasToScreenPoint(front.canvasRect().center() - Vec2(100, 0)));
    EXPECT_EQ(log, (std::vector<std::string>{"Front:down", "Front:up", "Front:click"}));
    // A child draws in front of its parent.
    log.clear();
    driver.Click("Back/Child");
    EXPECT_EQ(log, (std::vector<std::string>{"Child:down", "Child:up", "Child:click"}));
    // Reordering the siblings changes who is in front.
    front.transform().SetSiblingIndex(0);
    log.clear();
    driver.ClickAt(canvas->CanvasToScreenPoint(front.canvasRect().center() - Vec2(100, 0)));
    EXPECT_EQ(log.front(), "Back:down");
    // Nothing under the pointer: nothing happens.
    log.clear();
    driver.ClickAt({5, 5});
    EXPECT_TRUE(log.empty());
}

TEST_F(UiTest, EventsBubbleToTheNearestHandlerAndClickNeedsReleaseOnIt) {
    RectTransform& panel = Box("Panel", root(), {0, 0}, {600, 600});
    Box("Label", panel.gameObject(), {0, 0}, {100, 100});  // a graphic without handlers
    RectTransform& other = Box("Other", root(), {0, 500}, {100, 100});
    Record(panel.gameObject());
    Record(other.gameObject());

    driver.Click("Panel/Label");
    EXPECT_EQ(log, (std::vector<std::string>{"Panel:down", "Panel:up", "Panel:click"}));
    // Released somewhere else (without passing the drag threshold): up, but no click.
    log.clear();
    driver.PointerDown("Panel/Label");
    server->dragThreshold = 1e9F;
    driver.PointerUp("Other");
    EXPECT_EQ(log, (std::vector<std::string>{"Panel:down", "Panel:up"}));
}

TEST_F(UiTest, CanvasGroupsLetThePointerThroughAndDisableWidgets) {
    RectTransform& behind = Box("Behind", root(), {0, 0}, {400, 400});
    RectTransform& window = Box("Window", root(), {0, 0}, {400, 400}, false);
    RectTransform& button = Box("Button", window.gameObject(), {0, 0}, {200, 200});
    int clicks = 0;
    auto& b = button.gameObject().AddComponent<engine::Button>();
    b.onClick.Subscribe([&] { ++clicks; });
    Record(behind.gameObject());
    auto& group = window.gameObject().AddComponent<engine::CanvasGroup>();

    driver.Click("Window/Button");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty());

    group.blocksRaycasts = false;
    EXPECT_EQ(driver.HitAt("Window/Button"), &behind.gameObject());
    driver.Click("Window/Button");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Behind:down", "Behind:up", "Behind:click"}));

    // Not interactable: the button still catches the pointer, so nothing behind reacts.
    group.blocksRaycasts = true;
    group.interactable = false;
    log.clear();
    driver.Click("Window/Button");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty());
    group.interactable = true;
    b.SetInteractable(false);
    driver.Click("Window/Button");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty());
    // A disabled graphic is not a target either.
    b.SetInteractable(true);
    button.gameObject().GetComponent<engine::Image>()->SetEnabled(false);
    driver.Click("Window/Button");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.size(), 3U);
}

TEST_F(UiTest, DragPastTheThresholdBeginsDragsEndsAndCancelsTheClick) {
    RectTransform& knob = Box("Knob", root(), {0, 0}, {100, 100});
    Record(knob.gameObject());
    driver.Drag("Knob", {50, 0}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"Knob:down", "Knob:begin", "Knob:drag", "Knob:drag",
                                             "Knob:up", "Knob:end"}));
    // A wobble under the threshold is still a click.
    log.clear();
    driver.Drag("Knob", {2, 0}, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Knob:down", "Knob:up", "Knob:click"}));
}

TEST_F(UiTest, DragTakenByAParentCancelsTheChildsPress) {
    RectTransform& list = Box("List", root(), {0, 0}, {600, 600});
    RectTransform& item = Box("Item", list.gameObject(), {0, 0}, {100, 100});
    auto& button = item.gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    Record(list.gameObject());
    driver.Drag("List/Item", {0, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(log.front(), "List:begin");
    EXPECT_EQ(log.back(), "List:end");
}

TEST_F(UiTest, SliderFollowsThePointerWithinItsRange) {
    RectTransform& area = Box("Slider", root(), {0, 0}, {400, 40});
    auto& slider = area.gameObject().AddComponent<engine::Slider>();
    slider.SetMinValue(0);
    slider.SetMaxValue(2);
    std::vector<float> changes;
    slider.onValueChanged.Subscribe([&](float v) { changes.push_back(v); });

    driver.PressAt(driver.ScreenPointAt("Slider", {0.25F, 0.5F}));
    EXPECT_FLOAT_EQ(slider.value(), 0.5F);
    driver.MoveTo(driver.ScreenPointAt("Slider", {2.0F, 0.5F}));  // beyond the end: clamped
    EXPECT_FLOAT_EQ(slider.value(), 2.0F);
    driver.ReleaseAt(driver.ScreenPointAt("Slider", {2.0F, 0.5F}));
    EXPECT_EQ(changes, (std::vector<float>{0.5F, 2.0F}));

    slider.SetWholeNumbers(true);
    slider.SetValue(1.4F);
    EXPECT_FLOAT_EQ(slider.value(), 1.0F);
    slider.SetMaxValue(0.0F);  // shrinking the range pulls the value in
    EXPECT_FLOAT_EQ(slider.value(), 0.0F);
    slider.SetValueWithoutNotify(0.0F);
    EXPECT_EQ(changes.size(), 4U);
}

TEST_F(UiTest, DropdownOpensOnClickAndChoosesAnOption) {
    RectTransform& box = Box("Language", root(), {0, 0}, {300, 60});
    RectTransform& caption = Box("Caption", box.gameObject(), {0, 0}, {300, 60}, false);
    auto& text = caption.gameObject().AddComponent<engine::Text>();
    text.SetRaycastTarget(false);
    auto& dropdown = box.gameObject().AddComponent<engine::Dropdown>();
    std::vector<int> changes;
    dropdown.onValueChanged.Subscribe([&](int v) { changes.push_back(v); });
    dropdown.AddOptions({"English", "Deutsch"});
    dropdown.SetCaptionText(&text);
    EXPECT_EQ(text.text(), "English");

    dropdown.Choose(1);  // closed: nothing to choose from
    EXPECT_EQ(dropdown.value(), 0);
    driver.Click("Language");
    EXPECT_TRUE(dropdown.isExpanded());
    dropdown.Choose(5);  // clamped to the last option
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 1);
    EXPECT_EQ(text.text(), "Deutsch");
    EXPECT_EQ(changes, (std::vector<int>{1}));
}

TEST_F(UiTest, LayoutGroupLinesUpChildrenAtTheEndOfTheFrame) {
    RectTransform& row = Box("Row", root(), {0, 0}, {1000, 100}, false);
    auto& group = row.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    group.SetSpacing(10);
    RectTransform& a = Box("A", row.gameObject(), {0, 0}, {100, 50});
    RectTransform& b = Box("B", row.gameObject(), {0, 0}, {100, 50});
    RectTransform& c = Box("C", row.gameObject(), {0, 0}, {100, 50});
    c.gameObject().SetActive(false);  // inactive children take no place
    world.Step(1.0F / 60);
    EXPECT_FLOAT_EQ(a.anchoredPosition().x, -55);
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, 55);
}

TEST_F(UiTest, DrawListIsInDrawOrderWithGroupAlpha) {
    RectTransform& a = Box("A", root(), {0, 0}, {100, 100});
    RectTransform& b = Box("B", root(), {0, 0}, {100, 100});
    Box("C", b.gameObject(), {0, 0}, {10, 10});
    b.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5F;
    a.gameObject().GetComponent<engine::Image>()->SetColor({1, 0, 0, 0.8F});
    std::vector<engine::UiDrawItem> items;
    server->BuildDrawList(items);
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].graphic, a.gameObject().GetComponent<engine::Image>());
    EXPECT_FLOAT_EQ(items[0].color.a, 0.8F);
    EXPECT_FLOAT_EQ(items[2].color.a, 0.5F);
    EXPECT_EQ(items[0].screenRect, (Rect{980, 1820, 200, 200}));  // screen pixels
}

TEST_F(UiTest, HigherSortingOrderCanvasIsHitFirstAndDriverReportsMissingElements) {
    GameObject& overlay = world.CreateGameObject("Overlay");
    overlay.AddComponent<engine::Canvas>().SetSortingOrder(10);
    RectTransform& top = Box("Top", overlay, {0, 0}, {100, 100});
    RectTransform& under = Box("Under", root(), {0, 0}, {100, 100});
    Record(top.gameObject());
    Record(under.gameObject());
    driver.Click("Under");
    EXPECT_EQ(log.front(), "Top:down");

    EXPECT_THROW(driver.Click("Nope/Button"), engine::UiDriverError);
    top.gameObject().SetActive(false);
    EXPECT_FALSE(driver.IsShown("Top"));
    EXPECT_THROW(driver.Click("Top"), engine::UiDriverError);
}

}  // namespace
